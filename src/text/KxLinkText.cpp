/*
 * Holds the built-in Chinese texts of the link and safeguard ids in a table kept in id order and
 * searched by binary search. KxLinkString asks CKxStr first, so a language file's text or the main
 * built-in table's text takes precedence. Only an empty result there falls back to this table.
 * KxLinkTextIds hands out the table's ids so a language file can be checked against every one of
 * them.
 */
#include "KxLinkText.h"

#include "KxStr.h"

#include <algorithm>
#include <iterator>

namespace
{
// One row of the table: an id and its text, a string literal with static storage, so its pointer
// stays valid for the program's whole life.
struct KxLinkEntry
{
    // KxBuiltinLinkText's binary search relies on the rows keeping this id in ascending order; a
    // row placed out of order can be missed when looked up.
    int nId;
    // UTF-16 text whose %1, %2 … the caller fills; in some rows a '|' separates items a caller
    // splits apart.
    const char16_t* pszText;
};

// Sorted by id.
const KxLinkEntry s_linkTexts[] = {
    {KX_STR_SEND_CANCELLED, u"发送已取消。"},
    {KX_STR_NOT_SENT, u"%1 条指令未发送，从 %2 起。"},
    {KX_STR_NOTHING_SENT, u"没有发送任何指令。"},
    {KX_STR_NO_PORTS, u"没有可用的串口。"},
    {KX_STR_PORT_NOT_FOUND, u"设备不存在。"},
    {KX_STR_PORT_DENIED, u"没有权限。请让当前用户可以使用串口(例如把用户加入 dialout 组，"
                         u"然后重新登录)。"},
    {KX_STR_PORT_BUSY, u"已被其他程序占用。"},
    {KX_STR_PORT_NOT_SERIAL, u"不是串口。"},
    {KX_STR_PORT_OTHER, u"无法打开(%1)。"},
    {KX_STR_NO_DTU_NUMBER,
     u"控制卡“%1”没有DTU目标号码，指令未发送。请在“屏参设置”的“绑定DTU目标号码”中填写并保存。"},
    {KX_STR_RECOVERY_SAVED, u"上次会话结束时项目未能保存，已写入恢复文件：\n%1"},
    {KX_STR_CURRENT_CARD, u"当前控制卡：%1"},
    {KX_STR_CONFIRM_SEND, u"确定要向控制卡“%1”发送“%2”吗？"},
    {KX_STR_PROJECT, u"项目"},
    {KX_STR_NEW, u"新建"},
    {KX_STR_OPEN, u"打开…"},
    {KX_STR_SAVE_AS, u"另存为…"},
    {KX_STR_RECENT, u"最近打开的项目"},
    {KX_STR_UNTITLED, u"未命名"},
    {KX_STR_DUPLICATE, u"创建副本"},
    {KX_STR_UNDO, u"撤销"},
    {KX_STR_REDO, u"重做"},
    {KX_STR_UNDO_STEP, u"撤销“%1”"},
    {KX_STR_REDO_STEP, u"重做“%1”"},
    {KX_STR_RENAME, u"重命名"},
    {KX_STR_TICK, u"勾选"},
    {KX_STR_UNTICK, u"取消勾选"},
    {KX_STR_READ_ONLY, u"只读"},
    {KX_STR_PROJECT_FILTER, u"项目文件 (*.gsmprj);;所有文件 (*)"},
    {KX_STR_PROJECT_LOCKED, u"项目 %1 已被 %2 打开。\n要以只读方式打开它，还是退出？"},
    {KX_STR_OPEN_READ_ONLY, u"只读打开"},
    {KX_STR_QUIT, u"退出"},
    {KX_STR_RESTORE,
     u"项目 %1 有一份比它更新的恢复文件：\n%2\n要恢复吗？选择“否”时，恢复文件将被保留在一旁。"},
    {KX_STR_PROJECT_MISSING, u"找不到项目文件 %1，将打开默认项目。"},
    {KX_STR_SAVE_FAILED, u"无法保存项目文件 %1：%2"},
    {KX_STR_LOCK_HOLDER, u"主机 %3 上的 %1（进程 %2）"},
    {KX_STR_OPEN_KEPT, u"打开保留的副本…"},
    {KX_STR_PREVIEW, u"预览"},
    {KX_STR_PREVIEW_OF, u"控制卡“%1”的 %2×%3 屏幕上播放的已勾选消息，以 LED 点显示"},
    {KX_STR_PLAY, u"播放"},
    {KX_STR_PAUSE, u"暂停"},
    {KX_STR_PREVIEW_TIME, u"播放时间"},
    {KX_STR_SAVE_FRAME, u"保存画面为 PNG..."},
    {KX_STR_PNG_FILTER, u"PNG 图片 (*.png)"},
    {KX_STR_FRAME_FAILED, u"无法保存图片 %1。"},
    {KX_STR_TIME_OF, u"%1 / %2 秒"},
    {KX_STR_MSG_PREVIEW, u"消息在 %1×%2 屏幕上的样子，以 LED 点显示"},
    {KX_STR_REPORT, u"发送报告"},
    {KX_STR_LAST_REPORT, u"上次发送报告…"},
    {KX_STR_OPEN_REPORT, u"报告…"},
    {KX_STR_SAVE_CSV, u"另存为 CSV…"},
    {KX_STR_SAVE_JSON, u"另存为 JSON…"},
    {KX_STR_COPY, u"复制"},
    {KX_STR_CLOSE, u"关闭"},
    {KX_STR_REPORT_SUMMARY, u"%1 开始的%2：%3"},
    {KX_STR_REPORT_TABLE, u"%1：控制卡 %2，%3，端口 %4"},
    {KX_STR_THE_CARD, u"控制卡本身"},
    {KX_STR_OUTCOME_SENT, u"成功"},
    {KX_STR_OUTCOME_FAILED, u"✗ 失败"},
    {KX_STR_OUTCOME_CANCELLED, u"✗ 已取消"},
    {KX_STR_OUTCOME_NOT_SENT, u"✗ 未发送"},
    {KX_STR_REPORT_COLUMNS, u"指令|来源|结果|尝试|回复|十六进制|说明|毫秒"},
    {KX_STR_NO_REPORT, u"还没有发送报告。"},
    {KX_STR_REPORT_SAVE_FAILED, u"无法保存报告 %1：%2"},
    {KX_STR_CSV_FILTER, u"CSV 文件 (*.csv)"},
    {KX_STR_JSON_FILTER, u"JSON 文件 (*.json)"},
    {KX_STR_REPORT_KINDS, u"项目发送|消息发送|指令发送"},
    {KX_STR_FAILED_COMMAND, u"未被接受的指令：%1"},
    {KX_STR_FONT_TOO_TALL, u"“%1”的 %2 点字体高于它所在分区的 %3 行，屏上只显示每个字的一部分。"},
    {KX_STR_COLOR_NOT_SHOWN, u"“%1”的颜色在单色屏上显示为红色。"},
    {KX_STR_FONT_MISSING, u"未安装字体 %1，文字会显示为空框。请安装软件包 %2。"},
    {KX_STR_KEPT_INTRO,
     u"程序保存的恢复文件和被保留在一旁的副本。所选副本将作为未命名的新项目打开，"
     u"副本本身保持不变。"},
    {KX_STR_KEPT_COLUMNS, u"项目|保存时间|大小"},
    {KX_STR_KEPT_NONE, u"没有保留的副本。"},
    {KX_STR_MODEM, u"调制解调器 %1：%2"},
    {KX_STR_MODEM_MANAGER,
     u"ModemManager 正在运行，可能占用着这个端口。请按说明书让它放开这个端口。"},
    {KX_STR_MODEM_SILENT, u"没有应答：这里没有调制解调器，或它不懂 AT 指令。"},
    {KX_STR_MODEM_NO_SIM, u"没有 SIM 卡。"},
    {KX_STR_MODEM_PIN_NEEDED, u"SIM 卡需要 PIN 码。"},
    {KX_STR_MODEM_PIN_REFUSED, u"SIM 卡拒绝了这个 PIN 码。为免锁卡，程序不会再试。"},
    {KX_STR_MODEM_SIM_LOCKED, u"SIM 卡已锁定，需要 PUK 码。请在手机上解锁。"},
    {KX_STR_MODEM_NO_NETWORK, u"没有注册到网络。"},
    {KX_STR_MODEM_TOO_LONG, u"文本太长，无法用短信发送。"},
    {KX_STR_MODEM_REFUSED, u"网络拒绝了短信(%1)。"},
    {KX_STR_MODEM_NO_REPLY, u"已发送，%1 秒内没有回复。"},
    {KX_STR_MODEM_FAILED, u"出错(%1)。"},
    {KX_STR_MODEM_DIALOG, u"调制解调器"},
    {KX_STR_MODEM_DEVICE, u"设备："},
    {KX_STR_MODEM_CONNECTION, u"连接方式："},
    {KX_STR_MODEM_TIMEOUT, u"等待回复："},
    {KX_STR_MODEM_SECONDS, u" 秒"},
    {KX_STR_MODEM_COUNTRY, u"国家代码："},
    {KX_STR_MODEM_TEST, u"测试"},
    {KX_STR_MODEM_MAKER, u"厂商："},
    {KX_STR_MODEM_MODEL, u"型号："},
    {KX_STR_MODEM_NETWORK, u"网络："},
    {KX_STR_MODEM_SIGNAL, u"信号强度："},
    {KX_STR_MODEM_SIM, u"SIM 卡："},
    {KX_STR_MODEM_TESTING, u"正在打开调制解调器 %1…"},
    {KX_STR_MODEM_CAN_SEND, u"调制解调器可以发送短信。"},
    {KX_STR_MODEM_SIM_STATES, u"就绪|需要 PIN 码|已锁定，需要 PUK 码|没有 SIM 卡|未知"},
    {KX_STR_MODEM_NOT_REGISTERED, u"未注册"},
    {KX_STR_MODEM_ROAMING, u"%1（漫游）"},
    {KX_STR_MODEM_UNKNOWN, u"未知"},
    {KX_STR_MODEM_PIN_TITLE, u"SIM 卡 PIN 码"},
    {KX_STR_MODEM_PIN_ASK, u"调制解调器 %1 中的 SIM 卡需要 PIN 码（4 到 8 位数字）。PIN "
                           u"码只输入一次：被拒绝的 PIN 码不会再试，以免锁卡。"},
    {KX_STR_MODEM_ANSWER, u"调制解调器的回答"},
    {KX_STR_EXPORT_FORM, u"导出形式"},
    {KX_STR_FORM_LISTING, u"指令列表 (gsm_inst.txt)"},
    {KX_STR_FORM_QR, u"二维码页，用手机发送"},
    {KX_STR_SAVE_QR, u"保存二维码页"},
    {KX_STR_QR_FILTER, u"PDF 文件 (*.pdf);;PNG 图片 (*.png)"},
    {KX_STR_QR_TOO_LONG,
     u"控制卡“%1”消息“%2”(ID %3)的指令在二维码中需要 %4 字节，一个二维码最多容纳 %5 字节。"},
    {KX_STR_QR_BAD_NUMBER, u"控制卡“%1”的目标号码“%2”不是电话号码(只能是开头的 + 和数字)。"},
    {KX_STR_QR_TOO_MANY, u"%1 个二维码太多，一张 PNG 图片放不下。请保存为 PDF，按页排列。"},
    {KX_STR_SMS_MODE, u"短信模式"},
    {KX_STR_SMS_COUNT,
     u"将通过调制解调器 %4 发送 %1 条短信（%2 条指令，%3 个目标号码，长指令分多条）。继续吗？"},
    {KX_STR_SMS_INBOX_FULL,
     u"SIM 卡的短信已满（%1/%2），控制卡的回复无法收到。请先删除 SIM 卡上的短信。"},
    {KX_STR_SMS_OWN_NUMBER,
     u"本 SIM 卡的号码 %1 不在控制卡“%2”的绑定号码中，控制卡可能不理会它发来的短信。"},
    {KX_STR_SMS_NO_REPLY, u"已发送，无回复"},
    {KX_STR_SMS_STOPPED, u"控制卡没有回复 %1，发送到此为止：之后的回复无法分辨。"},
    {KX_STR_SMS_NO_MODEM,
     u"控制卡“%1”通过短信发送，但没有设置调制解调器：请在“调制解调器”对话框中选择设备。"},
};
} // namespace

// Returns the text of an exact id, or null for any id the table lacks.
const char16_t* KxBuiltinLinkText(int nId)
{
    // lower_bound finds the first row whose id is not less than nId; for example 42120 falls
    // between KX_STR_UNTITLED (42119) and KX_STR_DUPLICATE (42160) and lands on the 42160 row.
    auto it = std::lower_bound(std::begin(s_linkTexts), std::end(s_linkTexts), nId,
                               [](const KxLinkEntry& e, int id) { return e.nId < id; });
    // The end check covers an id above the last row (42366); the id check rejects a landing row of
    // another id, so 42120 gives null.
    return it != std::end(s_linkTexts) && it->nId == nId ? it->pszText : nullptr;
}

// One id per row, in the table's order.
QList<int> KxLinkTextIds()
{
    QList<int> ids;
    for (const KxLinkEntry& e : s_linkTexts)
        ids.append(e.nId);
    return ids;
}

// Text for any UI id, whether of the main table or of this one.
QString KxLinkString(int nId)
{
    // With the default capacity of 256, a main-table built-in text is cut to 255 characters; a
    // language file's text comes whole.
    QString strText = CKxStr(nId).GetText();
    // Also reached when a language file has the key but an empty text, so the built-in Chinese
    // shows instead of a blank.
    if (strText.isEmpty())
        if (const char16_t* pszBuiltin = KxBuiltinLinkText(nId))
            strText = QString::fromUtf16(pszBuiltin);
    return strText;
}
