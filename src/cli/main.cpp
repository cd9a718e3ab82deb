// kxgsm-cn / kxgsm-en: the command-line tool over the core.
#include "cli/CliTool.h"

#include "ObjectData/Global.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    // Drawing the sign needs fonts, so render runs on Qt's GUI side, without
    // a display unless one is asked for; every other verb stays light.
    bool bRender = false;
    for (int i = 1; i < argc; ++i)
        bRender = bRender || std::strcmp(argv[i], "render") == 0;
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
    RemoveAllCards();
    FreeCommandList();
    return nExit;
}
