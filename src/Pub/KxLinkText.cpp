/*
 * Looks up link texts by id. The string table comes first. Only when it has no text for the id
 * does a built-in text stand in. An id with neither gives an empty string.
 */
#include "Pub/KxLinkText.h"

#include "Pub/KxStr.h"

namespace
{
const char16_t* BuiltinLinkText(int nId)
{
    // The built-in texts keep their %1 and %2 places for the caller's arg() calls.
    switch (nId)
    {
    case KX_STR_SEND_CANCELLED:
        return u"发送已取消。";
    case KX_STR_NOT_SENT:
        return u"%1 条指令未发送，从 %2 起。";
    case KX_STR_NOTHING_SENT:
        return u"没有发送任何指令。";
    case KX_STR_NO_PORTS:
        return u"没有可用的串口。";
    case KX_STR_PORT_NOT_FOUND:
        return u"设备不存在。";
    case KX_STR_PORT_DENIED:
        return u"没有权限。请让当前用户可以使用串口(例如把用户加入 dialout 组，"
               u"然后重新登录)。";
    case KX_STR_PORT_BUSY:
        return u"已被其他程序占用。";
    case KX_STR_PORT_NOT_SERIAL:
        return u"不是串口。";
    case KX_STR_PORT_OTHER:
        return u"无法打开(%1)。";
    case KX_STR_NO_DTU_NUMBER:
        return u"控制卡“%1”没有DTU目标号码，指令未发送。请在“屏参设置”的“绑定DTU目标号码”中填写并保存。";
    case KX_STR_RECOVERY_SAVED:
        return u"上次会话结束时项目未能保存，已写入恢复文件：\n%1";
    case KX_STR_CURRENT_CARD:
        return u"当前控制卡：%1";
    case KX_STR_CONFIRM_SEND:
        return u"确定要向控制卡“%1”发送“%2”吗？";
    // A null pointer tells KxLinkString that the id has no built-in text.
    default:
        return nullptr;
    }
}
} // namespace

QString KxLinkString(int nId)
{
    QString strText = CKxStr(nId).GetText();
    // An empty table text counts as missing, so the table cannot blank out a built-in text.
    if (strText.isEmpty())
        if (const char16_t* pszBuiltin = BuiltinLinkText(nId))
            strText = QString::fromUtf16(pszBuiltin);
    return strText;
}
