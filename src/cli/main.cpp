// kxgsm-cn / kxgsm-en: the command-line tool over the core.
#include "CliTool.h"

#include "Global.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
QtMessageHandler s_fnQtHandler = nullptr;

// Qt's own warnings (no runtime folder under cron or su, a font it cannot
// find) are not the tool's to say: a script reads only the tool's lines.
// The program's own trace categories, kx.*, still go where Qt sends them,
// and a fatal message still ends the program.
void DropQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& strText)
{
    const bool bOurs = context.category && std::strncmp(context.category, "kx.", 3) == 0;
    if ((bOurs || type == QtFatalMsg) && s_fnQtHandler)
        s_fnQtHandler(type, context, strText);
}
} // namespace

int main(int argc, char* argv[])
{
    s_fnQtHandler = qInstallMessageHandler(DropQtMessages);
    // Drawing the sign or a QR sheet needs fonts, so render and export --qr
    // run on Qt's GUI side, without a display unless one is asked for; every
    // other verb stays light.
    bool bRender = false;
    for (int i = 1; i < argc; ++i)
        bRender =
            bRender || std::strcmp(argv[i], "render") == 0 || std::strncmp(argv[i], "--qr", 4) == 0;
    if (bRender && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> pApp(bRender ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QCoreApplication& app = *pApp;
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    int nExit = 0;
    {
        CCliTool tool(out, err, QCoreApplication::applicationDirPath());
        nExit = tool.Run(app.arguments().mid(1));
    }
    out.flush();
    err.flush();
    return nExit;
}
