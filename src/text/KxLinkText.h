#pragma once

#include <QList>
#include <QString>

// Texts beyond the program's main string table: those of the link and the
// send operations (a cancelled send, the reasons why a port did not open, a
// card without a DTU number) and of the program's own safeguards (the
// recovery file, the card a settings view edits, confirmations before a
// command that blanks or resets a sign). A language file may carry them like
// any other text (key = id - 40000); without one the built-in Chinese text
// below is used.
enum KxLinkTextId : int
{
    KX_STR_SEND_CANCELLED = 42101, // "发送已取消。"
    KX_STR_NOT_SENT = 42102,       // "%1 条指令未发送，从 %2 起。" (count, first command)
    KX_STR_NOTHING_SENT = 42103,   // "没有发送任何指令。"
    KX_STR_NO_PORTS = 42104,       // "没有可用的串口。"
    KX_STR_PORT_NOT_FOUND = 42105, // "设备不存在。"
    KX_STR_PORT_DENIED = 42106,    // "没有权限。请让当前用户可以使用串口 ..."
    KX_STR_PORT_BUSY = 42107,      // "已被其他程序占用。"
    KX_STR_PORT_NOT_SERIAL = 42108, // "不是串口。"
    KX_STR_PORT_OTHER = 42109,      // "无法打开(%1)。" (the system's reason)
    KX_STR_NO_DTU_NUMBER = 42110,   // card %1 has no DTU number; where to enter it
    KX_STR_RECOVERY_SAVED = 42111,  // the project went to recovery file %1 at session end
    KX_STR_CURRENT_CARD = 42112,    // "当前控制卡：%1" (the settings view's card)
    KX_STR_CONFIRM_SEND = 42113,    // send command %2 to card %1?
    KX_STR_PROJECT = 42114,         // "项目": the project menu's button
    KX_STR_NEW = 42115,             // "新建"
    KX_STR_OPEN = 42116,            // "打开…"
    KX_STR_SAVE_AS = 42117,         // "另存为…"
    KX_STR_RECENT = 42118,          // "最近打开的项目"
    KX_STR_UNTITLED = 42119,        // "未命名": a new project without a file
    // The project tree's own actions and the names of its undo steps.
    KX_STR_DUPLICATE = 42160,       // "创建副本"
    KX_STR_UNDO = 42161,            // "撤销"
    KX_STR_REDO = 42162,            // "重做"
    KX_STR_UNDO_STEP = 42163,       // "撤销“%1”" (the step's name)
    KX_STR_REDO_STEP = 42164,       // "重做“%1”"
    KX_STR_RENAME = 42165,          // "重命名"
    KX_STR_TICK = 42166,            // "勾选"
    KX_STR_UNTICK = 42167,          // "取消勾选"
    KX_STR_READ_ONLY = 42170,       // "只读" in the title
    KX_STR_PROJECT_FILTER = 42171,  // the file dialogs' filter
    KX_STR_PROJECT_LOCKED = 42172,  // project %1 is open in %2: read-only or quit?
    KX_STR_OPEN_READ_ONLY = 42173,  // "只读打开"
    KX_STR_QUIT = 42174,            // "退出"
    KX_STR_RESTORE = 42175,         // a newer recovery copy %2 of project %1: restore?
    KX_STR_PROJECT_MISSING = 42176, // project file %1 not found; the default one opens
    KX_STR_SAVE_FAILED = 42177,     // project file %1 could not be saved: %2
    KX_STR_LOCK_HOLDER = 42178,     // who holds a project: program %1, process %2, host %3
    KX_STR_OPEN_KEPT = 42179,       // "打开保留的副本…" (the project menu's entry)
    KX_STR_PREVIEW = 42180,         // "预览": the sign preview window's title and key
    KX_STR_PREVIEW_OF = 42181,      // what the preview shows: card %1, its %2 x %3 screen
    KX_STR_PLAY = 42182,            // "播放"
    KX_STR_PAUSE = 42183,           // "暂停"
    KX_STR_PREVIEW_TIME = 42184,    // the time slider's name
    KX_STR_SAVE_FRAME = 42185,      // "保存画面为 PNG..."
    KX_STR_PNG_FILTER = 42186,      // the PNG file filter
    KX_STR_FRAME_FAILED = 42187,    // picture %1 could not be saved
    KX_STR_TIME_OF = 42188,         // time label: %1 of %2 seconds
    KX_STR_MSG_PREVIEW = 42189,     // the editor's preview: the message on a %1 x %2 screen
    // The send report window and the ways to it.
    KX_STR_REPORT = 42190,         // "发送报告" (the report window's title)
    KX_STR_LAST_REPORT = 42191,    // "上次发送报告…" (the project menu's entry)
    KX_STR_OPEN_REPORT = 42192,    // "报告…" (the button of a send's last box)
    KX_STR_SAVE_CSV = 42193,       // "另存为 CSV…"
    KX_STR_SAVE_JSON = 42194,      // "另存为 JSON…"
    KX_STR_COPY = 42195,           // "复制"
    KX_STR_CLOSE = 42196,          // "关闭"
    KX_STR_REPORT_SUMMARY = 42197, // "%1 开始的%2：%3" (start time, kind, outcome)
    KX_STR_REPORT_TABLE = 42198, // "%1：控制卡 %2，%3，端口 %4" (outcome, card, target, port)
    KX_STR_THE_CARD = 42199,     // "控制卡本身" (the target in the serial modes)
    KX_STR_OUTCOME_SENT = 42200,      // "成功"
    KX_STR_OUTCOME_FAILED = 42201,    // "✗ 失败" (marked by more than colour)
    KX_STR_OUTCOME_CANCELLED = 42202, // "✗ 已取消"
    KX_STR_OUTCOME_NOT_SENT = 42203,  // "✗ 未发送"
    KX_STR_REPORT_COLUMNS =
        42204, // "指令|来源|结果|尝试|回复|十六进制|说明|毫秒" (the table's columns, split at |)
    KX_STR_NO_REPORT = 42205,          // "还没有发送报告。"
    KX_STR_REPORT_SAVE_FAILED = 42206, // "无法保存报告 %1：%2"
    KX_STR_CSV_FILTER = 42207,         // "CSV 文件 (*.csv)"
    KX_STR_JSON_FILTER = 42208,        // "JSON 文件 (*.json)"
    KX_STR_REPORT_KINDS = 42209, // "项目发送|消息发送|指令发送" (the kinds of send, split at |)
    KX_STR_FAILED_COMMAND = 42240, // "未被接受的指令：%1" (a report's first command not taken)
    // What the sign preview says the sign cannot show as set.
    KX_STR_FONT_TOO_TALL = 42241,   // message %1's %2-dot font is taller than its %3-row zone
    KX_STR_COLOR_NOT_SHOWN = 42242, // message %1's colour shows red on a single-colour screen
    KX_STR_FONT_MISSING = 42243,    // font %1 is not installed; package %2 brings it
    // The kept copies' window.
    KX_STR_KEPT_INTRO = 42260,   // what the copies are and how one opens
    KX_STR_KEPT_COLUMNS = 42261, // "项目|保存时间|大小" (split at |)
    KX_STR_KEPT_NONE = 42262,    // there is no kept copy
    // The GSM modem link.
    KX_STR_MODEM = 42280,             // the modem's error: device %1, reason %2
    KX_STR_MODEM_MANAGER = 42281,     // ModemManager runs and may hold the port
    KX_STR_MODEM_SILENT = 42282,      // nothing answers AT commands
    KX_STR_MODEM_NO_SIM = 42283,      // no SIM
    KX_STR_MODEM_PIN_NEEDED = 42284,  // the SIM wants a PIN, none given
    KX_STR_MODEM_PIN_REFUSED = 42285, // the PIN was refused; never retried
    KX_STR_MODEM_SIM_LOCKED = 42286,  // the SIM wants its PUK
    KX_STR_MODEM_NO_NETWORK = 42287,  // no network
    KX_STR_MODEM_TOO_LONG = 42288,    // the text is too long for SMS
    KX_STR_MODEM_REFUSED = 42289,     // the network refused the SMS (%1: its reason)
    KX_STR_MODEM_NO_REPLY = 42290,    // sent, no reply within %1 seconds
    KX_STR_MODEM_FAILED = 42291,      // any other failure (%1: the library's words)
    // The modem dialog and the SIM's PIN question.
    KX_STR_MODEM_DIALOG = 42300,         // the modem dialog's title and the settings bar's button
    KX_STR_MODEM_DEVICE = 42301,         // the modem's device (a port from the list, or typed)
    KX_STR_MODEM_CONNECTION = 42302,     // libgammu's connection ("at", "at115200")
    KX_STR_MODEM_TIMEOUT = 42303,        // how long a card's reply SMS is awaited
    KX_STR_MODEM_SECONDS = 42304,        // the time-out's unit, after the number
    KX_STR_MODEM_COUNTRY = 42305,        // the country code of national numbers
    KX_STR_MODEM_TEST = 42306,           // opens the modem and shows what it says
    KX_STR_MODEM_MAKER = 42307,          // Maker
    KX_STR_MODEM_MODEL = 42308,          // Model
    KX_STR_MODEM_NETWORK = 42309,        // Network
    KX_STR_MODEM_SIGNAL = 42310,         // Signal strength
    KX_STR_MODEM_SIM = 42311,            // SIM card
    KX_STR_MODEM_TESTING = 42312,        // while the test runs
    KX_STR_MODEM_CAN_SEND = 42313,       // the test's outcome when all is well
    KX_STR_MODEM_SIM_STATES = 42314,     // the SIM's states (split at |)
    KX_STR_MODEM_NOT_REGISTERED = 42315, // no network
    KX_STR_MODEM_ROAMING = 42316,        // a network the SIM roams on
    KX_STR_MODEM_UNKNOWN = 42317,        // a value the modem did not tell
    KX_STR_MODEM_PIN_TITLE = 42318,      // the PIN question's title
    KX_STR_MODEM_PIN_ASK = 42319,        // the PIN question (%1: the device)
    KX_STR_MODEM_ANSWER = 42320,         // the test's group of values
    // The export's QR sheet.
    KX_STR_EXPORT_FORM = 42340,   // "导出形式" (the export dialog's choice of form)
    KX_STR_FORM_LISTING = 42341,  // "指令列表 (gsm_inst.txt)"
    KX_STR_FORM_QR = 42342,       // "二维码页，用手机发送"
    KX_STR_SAVE_QR = 42343,       // "保存二维码页" (the file dialog's title)
    KX_STR_QR_FILTER = 42344,     // "PDF 文件 (*.pdf);;PNG 图片 (*.png)" (two filters)
    KX_STR_QR_TOO_LONG = 42345,   // card %1, message %2, ID %3: %4 bytes, a code holds %5
    KX_STR_QR_BAD_NUMBER = 42346, // card %1's target number %2 is not a phone number
    KX_STR_QR_TOO_MANY = 42347,   // %1 codes are too many for one PNG; a PDF takes them
    // Sending by SMS.
    KX_STR_SMS_MODE = 42360,       // "短信模式": the fifth send mode
    KX_STR_SMS_COUNT = 42361,      // %1 SMS (%2 commands, %3 numbers) through modem %4: go on?
    KX_STR_SMS_INBOX_FULL = 42362, // the SIM's inbox is full (%1 of %2): no reply can arrive
    KX_STR_SMS_OWN_NUMBER = 42363, // the SIM's number %1 is not among card %2's bound numbers
    KX_STR_SMS_NO_REPLY = 42364,   // "已发送，无回复": a command whose reply did not come
    KX_STR_SMS_STOPPED = 42365,    // the card's send stopped at that command (%1)
    KX_STR_SMS_NO_MODEM = 42366,   // an SMS card, and no modem to send with
};

// The text of a UI string id: the active language's text or the built-in
// one, for the ids of the main table and for the link's own ids above.
QString KxLinkString(int nId);

// The built-in (Chinese) text of one of the ids above, or null; and every
// such id, so that a language file can be checked for all of them.
const char16_t* KxBuiltinLinkText(int nId);
QList<int> KxLinkTextIds();
