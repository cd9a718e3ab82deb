// kxgsm-sim: a simulated LED control card, or a GSM DTU with a card behind
// it, on a pseudo-terminal. Prints the device path and serves it until it is
// stopped (Ctrl+C, SIGTERM).
#include "SimCard.h"
#include "SimDevice.h"
#include "SimModem.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Shared with the signal handler, and therefore a volatile sig_atomic_t that Run polls.
volatile std::sig_atomic_t g_bStop = 0;

void OnSignal(int)
{
    // The handler only stores the flag; stopping happens in Run when it next looks.
    g_bStop = 1;
}

// "\r", "\n", "\t", "\0", "\\" and "\xHH" in a reply given on the command line.
QByteArray Unescape(const QString& strText)
{
    const QByteArray in = strText.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i)
    {
        // A backslash as the very last character has nothing to escape and is copied as it stands.
        if (in[i] != '\\' || i + 1 == in.size())
        {
            out += in[i];
            continue;
        }
        // Any character not listed below stands for itself, so "\\" gives one backslash and "\q"
        // gives "q".
        const char c = in[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == '0')
            out += '\0';
        else if (c == 'x' && i + 2 < in.size())
        {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
        else
            out += c;
    }
    return out;
}

int Fail(const QString& strMessage)
{
    std::fprintf(stderr, "kxgsm-sim: %s\n", qUtf8Printable(strMessage));
    // Every usage or setup error leaves with exit status 2.
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    // Drawing the sign needs fonts, so --render runs on Qt's GUI side,
    // without a display.
    bool bRender = false;
    // argv is scanned by hand because the choice between QGuiApplication and QCoreApplication must
    // be made before either exists, and the parser needs an application to run.
    for (int i = 1; i < argc; ++i)
        bRender = bRender || std::strcmp(argv[i], "--render") == 0;
    // The offscreen platform is chosen only when the environment has not named one already.
    if (bRender && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object lives until main returns, for the whole of Run.
    std::unique_ptr<QCoreApplication> pApp(bRender ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    QCoreApplication& app = *pApp;
    QCoreApplication::setApplicationName(QStringLiteral("kxgsm-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated LED control card (or a GSM DTU with a card behind it) on a\n"
                       "pseudo-terminal. Prints the device path on the first line of its output\n"
                       "and answers on it until stopped. Point the program at it with\n"
                       "PORTS=<path> in section [App] of its settings file.\n\n"
                       "As a DTU it answers the setup entry with \"OK\" and takes\n"
                       "\"number,command\" texts; a text without a number, with an empty\n"
                       "number or (with --numbers) an unknown one gets no answer.\n"
                       "Commands are counted from 1 over every frame but the setup entry, the\n"
                       "version queries of the program's search included.\n\n") +
        CSimCard::RulesText() + QStringLiteral("\n") + CSimModem::HelpText());
    parser.addHelpOption();
    const QCommandLineOption linkOption(QStringLiteral("link"),
                                        QStringLiteral("Make a symbolic link PATH to the device."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption dtuOption(QStringLiteral("dtu"),
                                       QStringLiteral("Act as a GSM DTU with the card behind it."));
    const QCommandLineOption numbersOption(
        QStringLiteral("numbers"),
        QStringLiteral("As a DTU, reach the card only through these \"|\"-separated numbers."),
        QStringLiteral("LIST"));
    const QCommandLineOption silentOption(QStringLiteral("silent"),
                                          QStringLiteral("Never answer anything."));
    const QCommandLineOption delayOption(
        QStringLiteral("delay"), QStringLiteral("Wait MS milliseconds before every answer."),
        QStringLiteral("MS"));
    const QCommandLineOption replyOption(
        QStringLiteral("reply"),
        QStringLiteral("Answer every command but the version query with TEXT (escapes \\r \\n "
                       "\\t \\0 \\xHH). A success answer (E:000, OK) still carries the command "
                       "out; any other leaves the state as it was."),
        QStringLiteral("TEXT"));
    const QCommandLineOption failOption(
        QStringLiteral("fail"),
        QStringLiteral("Answer the N-th command with REPLY (empty: no answer), as --reply does; "
                       "may be given more than once."),
        QStringLiteral("N=REPLY"));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        QStringLiteral("Append one line per frame to FILE: time, number, size, bytes in hex, "
                       "the text as decoded and the answer."),
        QStringLiteral("FILE"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("Write the sign's state as JSON to FILE at start and after every frame."),
        QStringLiteral("FILE"));
    const QCommandLineOption typeOption(QStringLiteral("card-type"),
                                        QStringLiteral("0 RI-ZOR-O21 (default), 1 VI-DAD-A21."),
                                        QStringLiteral("N"));
    const QCommandLineOption versionOption(
        QStringLiteral("version-text"),
        QStringLiteral("Version text after the card type in the version answer (V5.5)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption widthOption(QStringLiteral("max-width"),
                                         QStringLiteral("Widest screen the card drives (1600)."),
                                         QStringLiteral("N"));
    const QCommandLineOption heightOption(QStringLiteral("max-height"),
                                          QStringLiteral("Highest screen the card drives (128)."),
                                          QStringLiteral("N"));
    const QCommandLineOption pointsOption(
        QStringLiteral("max-points"),
        QStringLiteral("Most points (width x height) the card drives (131072)."),
        QStringLiteral("N"));
    const QCommandLineOption renderOption(
        QStringLiteral("render"),
        QStringLiteral("Draw what the sign shows into the PNG FILE at start and after every frame: "
                       "each zone with its first stored message shown whole, with the same "
                       "renderer as the program's preview."),
        QStringLiteral("FILE"));
    const QCommandLineOption renderScaleOption(
        QStringLiteral("render-scale"),
        QStringLiteral("Draw every LED of --render as a round dot K pixels apart (1)."),
        QStringLiteral("K"));
    const QCommandLineOption modemOption(
        QStringLiteral("modem"),
        QStringLiteral("Act as a GSM modem with the card behind its radio; make a symbolic link "
                       "LINK to the device."),
        QStringLiteral("LINK"));
    const QCommandLineOption pinOption(QStringLiteral("pin"),
                                       QStringLiteral("As a modem, a SIM that wants the PIN CODE."),
                                       QStringLiteral("CODE"));
    const QCommandLineOption noSimOption(QStringLiteral("no-sim"),
                                         QStringLiteral("As a modem, have no SIM."));
    const QCommandLineOption noNetworkOption(QStringLiteral("no-network"),
                                             QStringLiteral("As a modem, find no network."));
    const QCommandLineOption refuseOption(
        QStringLiteral("refuse"),
        QStringLiteral("As a modem, the network refuses the N-th SMS (counted by part, from 1); "
                       "may be given more than once."),
        QStringLiteral("N"));
    const QCommandLineOption ownNumberOption(
        QStringLiteral("own-number"),
        QStringLiteral("As a modem, the SIM tells NUMBER as its own (AT+CNUM)."),
        QStringLiteral("NUMBER"));
    const QCommandLineOption simSizeOption(QStringLiteral("sim-size"),
                                           QStringLiteral("As a modem, the SIM holds N SMS (30)."),
                                           QStringLiteral("N"));
    const QCommandLineOption inboxOption(
        QStringLiteral("inbox"),
        QStringLiteral("As a modem, an SMS from NUMBER already in the inbox; may be given more "
                       "than once."),
        QStringLiteral("NUMBER=TEXT"));
    parser.addOptions({modemOption, pinOption, noSimOption, noNetworkOption, refuseOption,
                       ownNumberOption, simSizeOption, inboxOption});
    parser.addOptions({linkOption, dtuOption, numbersOption, silentOption, delayOption, replyOption,
                       failOption, logOption, stateOption, typeOption, versionOption, widthOption,
                       heightOption, pointsOption, renderOption, renderScaleOption});
    // process() handles --help itself and ends the program on an unknown option.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument %1 (see --help)")
                        .arg(parser.positionalArguments().first()));

    CSimDevice::Options options;
    // Gives the default when the option is absent, and otherwise accepts only a whole number of 0
    // or more: "--delay -5" and "--delay abc" both fail.
    auto number = [&](const QCommandLineOption& option, int nDefault, int* pValue)
    {
        if (!parser.isSet(option))
        {
            *pValue = nDefault;
            return true;
        }
        bool bOk = false;
        *pValue = parser.value(option).toInt(&bOk);
        return bOk && *pValue >= 0;
    };
    // The checks short-circuit left to right, and some add limits beyond the lambda's: a card type
    // of at most 1 and a render scale of 1 to 32.
    if (!number(delayOption, 0, &options.nDelay) || !number(typeOption, 0, &options.nCardType) ||
        options.nCardType > 1 || !number(widthOption, 1600, &options.limits.nMaxWidth) ||
        !number(heightOption, 128, &options.limits.nMaxHeight) ||
        !number(pointsOption, 131072, &options.limits.nMaxPoints) ||
        !number(renderScaleOption, 1, &options.nRenderScale) || options.nRenderScale < 1 ||
        options.nRenderScale > 32)
        return Fail(QStringLiteral("a number option has a bad value (see --help)"));
    options.bDtu = parser.isSet(dtuOption);
    options.answers.bSilent = parser.isSet(silentOption);
    // An empty reply text is a valid answer (no answer at all), so whether --reply was given is
    // kept apart from its value.
    options.answers.bReplySet = parser.isSet(replyOption);
    options.answers.reply = Unescape(parser.value(replyOption));
    for (const QString& strFail : parser.values(failOption))
    {
        // nEq > 0 demands a non-empty N before the "=": "3=E:001" sets command 3's answer, "=x" is
        // refused, and "3=" gives an empty answer. A repeated N replaces the earlier one.
        const qsizetype nEq = strFail.indexOf(u'=');
        bool bOk = false;
        const int n = nEq > 0 ? strFail.left(nEq).toInt(&bOk) : 0;
        if (!bOk || n < 1)
            return Fail(QStringLiteral("--fail wants N=REPLY, got %1").arg(strFail));
        options.answers.fails.insert(n, Unescape(strFail.mid(nEq + 1)));
    }
    // The flag keeps "--numbers ''" (no number reaches the card) apart from no --numbers at all.
    options.bNumbersSet = parser.isSet(numbersOption);
    // Empty pieces are dropped, so "a||b" gives two numbers.
    options.numbers = parser.value(numbersOption).split(u'|', Qt::SkipEmptyParts);
    options.strLog = parser.value(logOption);
    options.strState = parser.value(stateOption);
    options.strRender = parser.value(renderOption);
    options.strLink = parser.value(linkOption);
    // The default version text is kept unless the option is given.
    if (parser.isSet(versionOption))
        options.strVersion = parser.value(versionOption);

    // The handler is installed only after Open succeeds, so a failure before that leaves the
    // default signal behaviour in place.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);

    // Modem mode takes the shared options and adds its own, then serves the line instead of the
    // card or DTU device.
    if (parser.isSet(modemOption))
    {
        if (options.bDtu || !options.strRender.isEmpty())
            return Fail(QStringLiteral("--modem goes with neither --dtu nor --render"));
        // --link is accepted alongside --modem only when it names the same path, since the modem
        // makes its link from --modem's value.
        if (!options.strLink.isEmpty() && options.strLink != parser.value(modemOption))
            return Fail(QStringLiteral("--modem and --link name different links"));
        CSimModem::Options modem;
        modem.strLink = parser.value(modemOption);
        modem.nDelay = options.nDelay;
        modem.answers = options.answers;
        modem.bNumbersSet = options.bNumbersSet;
        modem.numbers = options.numbers;
        modem.strLog = options.strLog;
        modem.strState = options.strState;
        modem.nCardType = options.nCardType;
        modem.strVersion = options.strVersion;
        modem.limits = options.limits;
        modem.strPin = parser.value(pinOption);
        modem.bNoSim = parser.isSet(noSimOption);
        modem.bNoNetwork = parser.isSet(noNetworkOption);
        modem.strOwnNumber = parser.value(ownNumberOption);
        for (const QString& strRefuse : parser.values(refuseOption))
        {
            bool bOk = false;
            const int n = strRefuse.toInt(&bOk);
            if (!bOk || n < 1)
                return Fail(
                    QStringLiteral("--refuse wants a number from 1, got %1").arg(strRefuse));
            modem.refused.append(n);
        }
        // The SIM size must be 1 to 255; 30 is used when the option is absent.
        if (!number(simSizeOption, 30, &modem.nSimSize) || modem.nSimSize < 1 ||
            modem.nSimSize > 255)
            return Fail(QStringLiteral("--sim-size wants 1 to 255"));
        for (const QString& strSms : parser.values(inboxOption))
        {
            const qsizetype nEq = strSms.indexOf(u'=');
            // The number must be non-empty, while the text may be empty or hold further "=":
            // "123=a=b" gives number 123 and text "a=b".
            if (nEq < 1)
                return Fail(QStringLiteral("--inbox wants NUMBER=TEXT, got %1").arg(strSms));
            modem.inbox.append({strSms.left(nEq), strSms.mid(nEq + 1)});
        }
        CSimModem device(modem);
        QString strError;
        if (!device.Open(&strError))
            return Fail(strError);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
        // The device path is printed as the first line of output and flushed, so a caller reading
        // a pipe gets it before Run blocks.
        std::printf("%s\n", qUtf8Printable(device.DevicePath()));
        std::fflush(stdout);
        // Run returns once a signal has set g_bStop, and the program then exits with 0.
        device.Run(&g_bStop);
        return 0;
    }

    // Without --modem, the card or the DTU is served with the same flow of open, install handlers,
    // print path and run.
    CSimDevice device(options);
    QString strError;
    if (!device.Open(&strError))
        return Fail(strError);

    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    std::printf("%s\n", qUtf8Printable(device.DevicePath()));
    std::fflush(stdout);
    device.Run(&g_bStop);
    return 0;
}
