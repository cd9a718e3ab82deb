// The command-line tool end to end: export, build, save and the usage errors.
#include "tst_cli_tool.h"
#include "tst_files.h"
#include "tst_fontconfig.h"
#include "tst_qr_reader.h"
#include "tst_readonly_dir.h"
#include "tst_tmpfs.h"

#include "DivObj.h"
#include "FieldValues.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "ProjectFields.h"

#include <QImage>
#include <QImageReader>
#include <QtTest>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace
{
// Where each frame of a GIF is drawn on the picture.
QList<QRect> GifFrameRects(const QString& strPath)
{
    // Stays empty when the file cannot be opened or its frames cannot be read; the caller compares
    // its size with the decoded frame count, so either failure shows up there as a mismatch.
    QList<QRect> rects;
    int nError = 0;
    // giflib opens by file name in the local 8-bit encoding. nError receives giflib's error code
    // but is never inspected. A null handle is the only open failure checked.
    GifFileType* pGif = DGifOpenFileName(qPrintable(strPath), &nError);
    if (!pGif)
        return rects;
    // DGifSlurp reads every frame into SavedImages, and only after that are ImageCount and the
    // descriptors filled in. On failure the loop is skipped, but the handle is still closed below.
    if (DGifSlurp(pGif) == GIF_OK)
        for (int i = 0; i < pGif->ImageCount; ++i)
        {
            // ImageDesc gives where the frame sits on the logical screen and its size. A frame
            // that redraws only a changed area has a smaller rectangle than the whole picture.
            const GifImageDesc& d = pGif->SavedImages[i].ImageDesc;
            rects.append(QRect(d.Left, d.Top, d.Width, d.Height));
        }
    // Closing frees the handle together with the frames that were read, on both the success and
    // the failure path, so only the QRect copies outlive it.
    DGifCloseFile(pGif, &nError);
    return rects;
}
} // namespace

// Each slot runs the built tool as a separate process, through Tool or RunProgram, and checks its
// exit code, stdout and stderr. Across these tests the exit codes are 0 for success, 1 for a file
// or device failure, 2 for usage errors, unreadable projects and refused text, and 3 for nothing
// to export.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Two rows, one for each export scope: only the ticked messages, or every message with --all.
    void exportMatchesTheListing_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("selected") << false;
        QTest::newRow("all") << true;
    }
    // Gives no --out and runs in a scratch folder, so the listing must land as gsm_inst.txt in the
    // working directory. It is compared byte for byte with the stored listing for this character
    // set (kSet) and scope.
    void exportMatchesTheListing()
    {
        QFETCH(bool, all);
        QTemporaryDir dir;
        QStringList args{"export", "--project", Data("cli-project.gsmprj")};
        if (all)
            args << "--all";
        const Run r = Tool(args, dir.path()); // --out defaults to the current folder
        QCOMPARE(r.nExit, 0);
        // A successful export prints nothing on stdout.
        QVERIFY(r.out.isEmpty());
        const QString expected =
            QStringLiteral("cli-export-%1-%2.txt").arg(kSet, all ? "all" : "selected");
        QCOMPARE(KxTestRead(dir.filePath("gsm_inst.txt")), KxTestRead(Data(qPrintable(expected))));
    }

    // The QR sheet of the export project reads back, code by code in the
    // listing's order, as the listing's commands: one code a target number
    // of the card ("SMSTO:<number>:<command>"), the command alone for a card
    // without one.
    void exportQrSheetReadsAsTheListing_data()
    {
        // The rows cover both sheet formats and both scopes: the PDF with --all, the PNG with the
        // selected messages only.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("all");
        QTest::newRow("pdf, all") << "sheet.pdf" << true;
        QTest::newRow("png, selected") << "sheet.png" << false;
    }
    void exportQrSheetReadsAsTheListing()
    {
        QFETCH(QString, file);
        QFETCH(bool, all);
        // Skips the test, naming what is absent, when the helpers that decode QR codes are not
        // available.
        const QString strMissing = KxTestQrReadersMissing();
        if (!strMissing.isEmpty())
            QSKIP(qPrintable(strMissing));
        QTemporaryDir dir;
        QStringList args{"export", "--project", Data("cli-project.gsmprj"), "--qr", file};
        if (all)
            args << "--all";
        const Run r = Tool(args, dir.path());
        QCOMPARE(r.nExit, 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // With --qr no text listing is written, so the default gsm_inst.txt must not appear beside
        // the sheet.
        QVERIFY(!QFile::exists(dir.filePath("gsm_inst.txt")));

        // The listing's lines: a card's header, then its commands.
        const QByteArray listing = KxTestRead(Data(qPrintable(
            QStringLiteral("cli-export-%1-%2.txt").arg(kSet, all ? "all" : "selected"))));
        // The stored listing is UTF-16 in the host's byte order. The first two bytes are skipped
        // as a byte-order mark, and the remaining byte count halved gives the number of code
        // units.
        const QString strListing = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(listing.constData() + 2), (listing.size() - 2) / 2);
        // Only card 仓库 has target numbers here. A header naming any other card looks up an empty
        // list, so that card's commands are expected bare.
        const QMap<QString, QStringList> numbers{
            {QStringLiteral("仓库"),
             {QStringLiteral("13800000001"), QStringLiteral("13800000002")}}};
        QStringList expected;
        QStringList targets;
        // Listing lines end in CRLF; empty pieces, including the one after the final line break,
        // are dropped.
        for (const QString& strLine : strListing.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        {
            // A card header resets the targets. The card name is the text between the first '('
            // and the next ')', so "控制卡(仓库)" looks up 仓库 and its two numbers. The header itself is
            // not a QR code.
            if (strLine.startsWith(QStringLiteral("控制卡(")))
            {
                targets = numbers.value(strLine.section(u'(', 1).section(u')', 0, 0));
                continue;
            }
            // A command is expected once alone when its card has no numbers. With two numbers it
            // is expected twice, once for each number, in the map's order.
            if (targets.isEmpty())
                expected << strLine;
            for (const QString& strNumber : std::as_const(targets))
                expected << QStringLiteral("SMSTO:%1:%2").arg(strNumber, strLine);
        }
        // Guards the expectation itself: 7 codes for --all and 4 for selected, so a listing that
        // failed to parse cannot pass by matching an empty sheet.
        QCOMPARE(expected.size(), all ? 7 : 4);
        QStringList read;
        // The codes come back page by page. Joining the pages keeps their order, so the comparison
        // also checks the order across page breaks.
        for (const QStringList& page : KxTestQrCodes(dir.filePath(file)))
            read += page;
        QCOMPARE(read, expected);
    }

    // A target number that is not a phone number would send the command
    // elsewhere, or a piece of it: the sheet is refused, naming it, and
    // nothing is written.
    void exportQrSheetRefusesABadNumber()
    {
        // The card's dph field is a '|'-separated list whose second entry, "138:00", is the one
        // the error must quote together with the card's name.
        QTemporaryDir dir;
        const QString project =
            KxTestWrite(dir.filePath("p.gsmprj"),
                        "<?xml version=\"1.0\"?><project><gsmcard><nm>东门</nm>"
                        "<dph>13800000001|138:00|</dph><gsmpage/></gsmcard></project>");
        const Run r = Tool({"export", "--project", project, "--qr", dir.filePath("sheet.pdf")});
        // A refused number exits with 1, not with the usage-error code 2.
        QCOMPARE(r.nExit, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("\"138:00\" of card 东门")),
                 r.err.constData());
        // The refusal comes before the PDF is created, so no partial sheet is left.
        QVERIFY(!QFile::exists(dir.filePath("sheet.pdf")));
    }

    // Nothing to export: the message and exit 3, and no file written; a
    // listing from before stays byte for byte.
    void exportWithNothingSelected_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("previous");
        // The card is unticked while its page is ticked, so the card's own tick alone must keep
        // everything out of the export.
        const QByteArray unticked("<gsmcard><nm>x</nm><chk>0</chk><page><chk>1</chk></page>"
                                  "</gsmcard>");
        // A card with no pages at all: even --all finds nothing to export.
        const QByteArray empty("<gsmcard><nm>x</nm></gsmcard>");
        QTest::newRow("card not ticked") << unticked << false << false;
        QTest::newRow("card not ticked, listing before") << unticked << false << true;
        QTest::newRow("all of a card without messages") << empty << true << true;
    }
    void exportWithNothingSelected()
    {
        QFETCH(QByteArray, card);
        QFETCH(bool, all);
        QFETCH(bool, previous);
        QTemporaryDir dir;
        const QString project = KxTestWrite(
            dir.filePath("p.gsmprj"), "<?xml version=\"1.0\"?><project>" + card + "</project>");
        const QString out = dir.filePath("listing.txt");
        // Any stored listing serves as prior content. Its bytes are written to the output path
        // only in the rows with previous set.
        const QByteArray before =
            KxTestRead(Data(qPrintable(QStringLiteral("cli-export-%1-all.txt").arg(kSet))));
        if (previous)
            KxTestWrite(out, before);
        QStringList args{"export", "--project", project, "--out", out};
        if (all)
            args << "--all";
        const Run r = Tool(args);
        // Exit 3, with the warning as a record on stdout rather than on stderr.
        QCOMPARE(r.nExit, 3);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("warning: 未选中内容!\n"));
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        // No file is created when none existed, and an existing one keeps its bytes. For the
        // absent file the comparison expects empty bytes.
        QCOMPARE(QFile::exists(out), previous);
        QCOMPARE(KxTestRead(out), previous ? before : QByteArray());
    }

    // Every verb that writes a file, onto a real full disk: exit 1, the file
    // and the system's reason on stderr, the file there before byte for
    // byte, and nothing else left behind.
    void fullDiskFailsEveryWrite_data()
    {
        // In each row, args holds the verb with the {P} and {O} placeholders, and target is the
        // file name on the full disk whose content must survive.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("target");
        // {P} is the project on the full disk, {O} the output file.
        QTest::newRow("set") << QStringList{"set", "--card", "0", "--project", "{P}", "nw=256"}
                             << "shop.gsmprj";
        QTest::newRow("save --out")
            << QStringList{"save", "--project", "{P}", "--out", "{O}"} << "copy.gsmprj";
        // Here the output is the project itself, so the target is shop.gsmprj and the placeholder
        // text below is not written.
        QTest::newRow("save over itself")
            << QStringList{"save", "--project", "{P}", "--out", "{P}"} << "shop.gsmprj";
        QTest::newRow("export --out")
            << QStringList{"export", "--all", "--project", "{P}", "--out", "{O}"} << "list.txt";
        QTest::newRow("export --qr")
            << QStringList{"export", "--all", "--project", "{P}", "--qr", "{O}"} << "sheet.pdf";
        QTest::newRow("render --out png")
            << QStringList{"render", "--project", "{P}", "--out", "{O}"} << "sign.png";
        QTest::newRow("render --out gif")
            << QStringList{"render", "--project", "{P}", "--out", "{O}"} << "sign.gif";
    }
    void fullDiskFailsEveryWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        // The test proceeds only as far as KX_TEST_NEED_TMPFS allows for this small file system.
        CKxTestTmpfs fs;
        KX_TEST_NEED_TMPFS(fs);
        const QString project = fs.FilePath("shop.gsmprj");
        // The project is put on the small file system with the tool's own save before the disk is
        // filled, so every row starts from a valid project.
        QCOMPARE(Tool({"save", "--project", Data("cli-project.gsmprj"), "--out", project}).nExit,
                 0);
        const QString out = fs.FilePath(target);
        // When the target is the project, it keeps its saved bytes; this lets "save over itself"
        // check that the project is left intact.
        if (out != project)
            KxTestWrite(out, "the file before");
        const QByteArray before = KxTestRead(out);
        // The file listing after the failed run must equal this one, so a temporary or partial
        // file left behind fails the test.
        const QStringList files = fs.Files();
        QVERIFY(fs.Fill());

        // replaceInStrings substitutes inside each argument and returns the list, which lets the
        // two replacements chain.
        args.replaceInStrings("{P}", project).replaceInStrings("{O}", out);
        const Run r = Tool(args);
        QCOMPARE(r.nExit, 1);
        const QString err = QString::fromUtf8(r.err);
        // The message must say "cannot ", name the output path and carry the C library's text for
        // ENOSPC. That text is read as local 8-bit so it compares with the tool's UTF-8 stderr.
        QVERIFY2(err.contains("cannot ") && err.contains(out) &&
                     err.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(err));
        QCOMPARE(KxTestRead(out), before);
        QCOMPARE(fs.Files(), files);
    }

    // A text the card's send mode cannot carry stops send and export with
    // exit 2, naming card, message and characters, before anything is
    // written or sent; --lossy goes on. A -U card carries it.
    void uncarriedTextNeedsLossy_data()
    {
        // mode is the send mode written into the card's <sm>. lossyExit is the exit code expected
        // both with --lossy and on the UTF-16 card.
        QTest::addColumn<QStringList>("verb");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lossyExit"); // with --lossy
        // Without a card on the port the send goes on to fail there.
        QTest::newRow("export") << QStringList{"export"} << 0 << 0;
        QTest::newRow("export --all") << QStringList{"export", "--all"} << 1 << 0;
        // The port does not exist, so once the text check passes, the send fails at the port and
        // exits with 1.
        QTest::newRow("send") << QStringList{"send", "--port", "/nonexistent/tty"} << 0 << 1;
    }
    void uncarriedTextNeedsLossy()
    {
        QFETCH(QStringList, verb);
        QFETCH(int, mode);
        QFETCH(int, lossyExit);
        QTemporaryDir dir;
        // The UTF-8 bytes of the character that the error must report as U+1F600.
        const QByteArray smile("\xf0\x9f\x98\x80");
        // Rewrites p.gsmprj with the given send mode. Message 0 (甲) holds plain ASCII; message 1
        // (乙) holds the emoji and a Hangul character.
        auto project = [&](int nMode)
        {
            return KxTestWrite(dir.filePath("p.gsmprj"),
                               "<?xml version=\"1.0\"?><project><gsmcard><nm>东门</nm><sm>" +
                                   QByteArray::number(nMode) +
                                   "</sm><gsmpage><nme>甲</nme><cont>ok</cont></gsmpage>"
                                   "<gsmpage><nme>乙</nme><cont>hi" +
                                   smile + "한</cont></gsmpage></gsmcard></project>");
        };
        const QString out = dir.filePath("listing.txt");
        // send takes no --out, so for that row the check that no listing exists holds trivially.
        const bool bSend = verb.first() == QLatin1String("send");
        auto line = [&](int nMode)
        {
            const QStringList args = verb + QStringList{"--project", project(nMode)};
            return bSend ? args : args + QStringList{"--out", out};
        };
        const Run refused = Tool(line(mode));
        QCOMPARE(refused.nExit, 2);
        const QString err = QString::fromUtf8(refused.err);
        // Card and message are counted from zero, so message 1 is the second gsmpage. Each
        // uncarried character appears in quotes with its code point, in text order.
        QVERIFY2(err.contains(QStringLiteral("card 0 (东门) message 1 (乙): “") +
                              QString::fromUtf8(smile) + QStringLiteral("” U+1F600, “한” U+D55C")),
                 refused.err.constData());
        QVERIFY(err.contains("--lossy"));
        // Only the offending message is named, not the message that fits.
        QVERIFY(!err.contains(QStringLiteral("甲")));
        QVERIFY(!QFile::exists(out));

        // With --lossy the export rows exit 0. The send row passes the check and then fails at the
        // missing port with 1.
        const Run lossy = Tool(line(mode) + QStringList{"--lossy"});
        QCOMPARE(lossy.nExit, lossyExit);
        // Stderr must not list the characters again once --lossy has been given.
        QVERIFY(!QString::fromUtf8(lossy.err).contains(QStringLiteral("U+1F600")));

        // The same text on a card that sends UTF-16 goes through as it is.
        const Run wide = Tool(line(mode + 2));
        QCOMPARE(wide.nExit, lossyExit);
        QVERIFY(!QString::fromUtf8(wide.err).contains(QStringLiteral("U+1F600")));
    }

    // Each row pairs a build invocation with the exact line expected: Head(name, code) followed by
    // the parameters.
    void build_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        const QString project = Data("cli-project.gsmprj");
        QTest::newRow("version") << QStringList{"build", "version"} << Head("版本", "FVER");
        QTest::newRow("clear all") << QStringList{"build", "clear-all"} << Head("清空", "HALL999");
        QTest::newRow("delete 399")
            << QStringList{"build", "delete", "399"} << Head("删除", "GDEL") + "399";
        QTest::newRow("delete 7") << QStringList{"build", "delete", "7"}
                                  << Head("删除", "GDEL") + "007";
        QTest::newRow("brightness")
            << QStringList{"build", "brightness", "15"} << Head("亮度", "JLIT") + "F";
        QTest::newRow("echo") << QStringList{"build", "echo", "1", "3"}
                              << Head("回显", "PECH") + "13";
        // Parameters come from the project's card 0 when no --card is given.
        QTest::newRow("screen of card 0") << QStringList{"build", "screen", "--project", project}
                                          << Head("屏参", "LSET") + "0128x032,201410";
        QTest::newRow("zones of card 2")
            << QStringList{"build", "zones", "--card", "2", "--project", project}
            << Head("分区", "MZON") + "2:0,0,32,32|32,0,64,32|";
        QTest::newRow("bind update") << QStringList{"build", "bind-update", "--project", project}
                                     << Head("绑定", "SBDP") + "1+8613800000000|";
        QTest::newRow("timed power defaults")
            << QStringList{"build", "timed-power", "--project", project}
            << Head("定时开关", "KSLA") + "1:0:00,23:59|";
    }
    // build prints exactly one line, terminated by a single newline.
    void build()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        const Run r = Tool(args);
        QCOMPARE(r.nExit, 0);
        QCOMPARE(QString::fromUtf8(r.out), line + "\n");
    }

    // The power command's text depends on the character set the tool was built for, selected here
    // by kEnglishSet.
    void buildPowerDiffersBySet()
    {
        const Run r = Tool({"build", "power", "0"});
        QCOMPARE(r.nExit, 0);
        QCOMPARE(QString::fromUtf8(r.out),
                 kEnglishSet ? QStringLiteral("*#1KSLP000\n") : QStringLiteral("朔禾关机\n"));
    }

    // Saving is stable: a project saved from a save gives identical bytes, and the saved file is
    // tagged with version 7.
    void saveRoundTrip()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.gsmprj");
        const QString b = dir.filePath("b.gsmprj");
        QCOMPARE(Tool({"save", "--project", Data("cli-project.gsmprj"), "--out", a}).nExit, 0);
        QCOMPARE(Tool({"save", "--project", a, "--out", b}).nExit, 0);
        QCOMPARE(KxTestRead(a), KxTestRead(b));
        QVERIFY(KxTestRead(a).contains("<project ver=\"7\">"));

        // What was saved exports exactly as the original.
        const QString out = dir.filePath("x.txt");
        // The saved copy's export must match the stored listing for the original project.
        QCOMPARE(Tool({"export", "--all", "--project", a, "--out", out}).nExit, 0);
        QCOMPARE(KxTestRead(out),
                 KxTestRead(Data(qPrintable(QStringLiteral("cli-export-%1-all.txt").arg(kSet)))));
    }

    // readOnly chooses which default project the tool must pick. card is a name found only in that
    // project: 门店 from cli-project, "Front door" from project-handmade.
    void defaultProjectFollowsTheGui_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("card");
        QTest::newRow("portable: beside the tool") << false << QByteArray("<nm>门店</nm>");
        QTest::newRow("installed: the user's data folder")
            << true << QByteArray("<nm>Front door</nm>");
    }
    void defaultProjectFollowsTheGui()
    {
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, card);
        // A copy of the tool in a folder of its own, with one project beside
        // it and another in the user's data folder.
        QTemporaryDir dir;
        const QString strApp = dir.filePath(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(strApp));
        const QString strTool = strApp + QStringLiteral("/kxgsm-") + kSet;
        // The tool is copied into a folder of its own, so that "beside the tool" means strApp and
        // the folder's mode can be changed.
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, strTool));
        QVERIFY(
            QFile::copy(Data("cli-project.gsmprj"), strApp + QStringLiteral("/default.gsmprj")));
        QVERIFY(QDir().mkpath(dir.filePath("data/KX_GSM")));
        QVERIFY(QFile::copy(Data("project-handmade.gsmprj"),
                            dir.filePath("data/KX_GSM/default.gsmprj")));

        QProcess p;
        // XDG_DATA_HOME points at the scratch data folder, whose KX_GSM subfolder holds the second
        // project. XDG_CONFIG_HOME is redirected into the scratch folder as well.
        QProcessEnvironment env = ToolEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath("config"));
        // The tool's folder read-only for real, as a user finds an installed
        // copy's (root writes any folder whatever its mode bits).
        const CKxTestReadOnlyDir readOnlyDir(strApp, readOnly);
        KX_TEST_NEED_READONLY(readOnlyDir);
        p.setProcessEnvironment(env);
        // No --project is given, so save must resolve the default project and write it to
        // out.gsmprj.
        p.start(strTool, {"save", "--out", dir.filePath("out.gsmprj")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(KxTestRead(dir.filePath("out.gsmprj")).contains(card));
    }

    // In each row, args is the command line and mentions is text that stderr must contain.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("no verb") << QStringList{} << "no verb";
        QTest::newRow("unknown verb") << QStringList{"frobnicate"} << "frobnicate";
        QTest::newRow("missing project")
            << QStringList{"export", "--project", "/nonexistent/p.gsmprj"}
            << "/nonexistent/p.gsmprj";
        // The project's cards run from 0 to 2, as "zones of card 2" in build_data shows, so card 3
        // is refused.
        QTest::newRow("card out of range")
            << QStringList{"build", "screen",    "--card",
                           "3",     "--project", Data("cli-project.gsmprj")}
            << "--card 3";
        QTest::newRow("card not a number")
            << QStringList{"build", "screen", "--card", "x"} << "--card";
        // --reply belongs to command, so export must refuse it by name.
        QTest::newRow("option of another verb") << QStringList{"export", "--reply"} << "--reply";
        QTest::newRow("argument not a number") << QStringList{"build", "delete", "abc"} << "abc";
        QTest::newRow("missing argument") << QStringList{"build", "echo", "1"} << "echo";
        QTest::newRow("unknown build") << QStringList{"build", "nothing"} << "nothing";
        // Numbers the settings panel never produces: the builders would turn
        // some into other commands (delete 400 or -1 clears every message).
        QTest::newRow("delete 400") << QStringList{"build", "delete", "400"} << "0 to 399";
        QTest::newRow("delete -1") << QStringList{"build", "delete", "-1"} << "0 to 399";
        QTest::newRow("brightness 99") << QStringList{"build", "brightness", "99"} << "0 to 15";
        QTest::newRow("power 5") << QStringList{"build", "power", "5"} << "0 to 1";
        QTest::newRow("clock 61") << QStringList{"build", "clock", "61"} << "0 to 60";
        QTest::newRow("echo buzzer 4") << QStringList{"build", "echo", "4", "0"} << "0 to 3";
        QTest::newRow("echo level 4") << QStringList{"build", "echo", "0", "4"} << "0 to 3";
        QTest::newRow("save without out") << QStringList{"save"} << "--out";
        QTest::newRow("qr sheet of another form")
            << QStringList{"export", "--qr", "sheet.jpg"} << "--qr takes a .pdf or .png file";
        QTest::newRow("qr sheet and listing")
            << QStringList{"export", "--qr", "sheet.pdf", "--out", "l.txt"} << "--qr and --out";
    }
    // Every usage error exits 2, names the problem on stderr and prints nothing on stdout.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mentions);
        const Run r = Tool(args);
        QCOMPARE(r.nExit, 2);
        QVERIFY2(QString::fromUtf8(r.err).contains(mentions), r.err.constData());
        QVERIFY(r.out.isEmpty());
    }

    // What a script reads, line by line, for a usage error, a file error, a
    // refusal, a failure and a success: records on stdout with an English
    // kind word; errors on stderr under the program's own name, "try --help"
    // only after a usage error; none of Qt's own warnings (the call runs as
    // under cron, without XDG_RUNTIME_DIR). An expected line ending in "*"
    // is matched up to there.
    void outputLines_data()
    {
        // Rows give the exact lines expected on each stream. {P} and {D} are replaced in the
        // arguments; {T} and {D} are replaced in the expected stderr.
        QTest::addColumn<QStringList>("args"); // {P}: a project, {D}: a scratch folder
        QTest::addColumn<int>("exit");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QStringList>("err"); // {T}: the program's name
        const QString project = Data("cli-project.gsmprj");
        QTest::newRow("usage error") << QStringList{"frobnicate"} << 2 << QStringList{}
                                     << QStringList{"{T}: unknown verb: frobnicate", "try --help"};
        QTest::newRow("empty command text")
            << QStringList{"command", "", "--project", "{P}"} << 2 << QStringList{}
            << QStringList{"{T}: command: the command text is empty, so there is nothing to send",
                           "try --help"};
        QTest::newRow("file error")
            << QStringList{"export", "--project", "{P}", "--out", "{D}/no/list.txt"} << 1
            << QStringList{} << QStringList{"{T}: cannot write {D}/no/list.txt: *"};
        // unticked.gsmprj is made below from the export project with every tick cleared.
        QTest::newRow("refusal: nothing selected")
            << QStringList{"export", "--project", "{D}/unticked.gsmprj", "--out", "{D}/l.txt"} << 3
            << QStringList{"warning: 未选中内容!"} << QStringList{};
        QTest::newRow("failure: no device")
            << QStringList{"command", "x", "--project", "{P}", "--port", "/dev/kx-no-such-port"}
            << 1 << QStringList{"error: 未能在串口出找到通信设备!; /dev/kx-no-such-port: *"}
            << QStringList{};
        QTest::newRow("success: render")
            << QStringList{"render", "--project", "{P}", "--out", "{D}/sign.png"} << 0
            << QStringList{} << QStringList{};
    }
    void outputLines()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(QStringList, out);
        QFETCH(QStringList, err);
        QTemporaryDir dir;
        // QByteArray::replace changes every <chk>1</chk>, so no card or message stays ticked.
        KxTestWrite(dir.filePath("unticked.gsmprj"),
                    KxTestRead(Data("cli-project.gsmprj")).replace("<chk>1</chk>", "<chk>0</chk>"));
        args.replaceInStrings("{P}", Data("cli-project.gsmprj"))
            .replaceInStrings("{D}", dir.path());
        err.replaceInStrings("{T}", QStringLiteral("kxgsm-") + kSet)
            .replaceInStrings("{D}", dir.path());
        QProcessEnvironment env = ToolEnvironment();
        // Without XDG_RUNTIME_DIR, Qt could print warnings of its own. The exact line count in
        // compare would catch any such line.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const Run r =
            RunProgram(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, args, QString(), {}, env);
        QCOMPARE(r.nExit, exit);
        // Splits the output on '\n' and drops the empty piece after a final newline. The counts
        // must match, and each line must equal its expected line, or, when the expected line ends
        // in '*', start with the text before it. "…/no/list.txt: *" thus accepts any system
        // reason.
        auto compare = [](const QByteArray& printed, const QStringList& expected)
        {
            QStringList lines = QString::fromUtf8(printed).split(u'\n');
            if (lines.last().isEmpty())
                lines.removeLast();
            if (lines.size() != expected.size())
                return false;
            for (qsizetype i = 0; i < lines.size(); ++i)
            {
                const QString& e = expected[i];
                if (e.endsWith(u'*') ? !lines[i].startsWith(e.chopped(1)) : lines[i] != e)
                    return false;
            }
            return true;
        };
        QVERIFY2(compare(r.out, out), r.out.constData());
        QVERIFY2(compare(r.err, err), r.err.constData());
    }

    // Each verb parses with its own options: --help lists them, and an
    // option of another verb or a missing value is named.
    void verbHelp_data()
    {
        // lists holds texts that each verb's help must contain: option names, operand names or
        // notes.
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("export") << "export"
                                << QStringList{"--project", "--all", "--out", "--lossy"};
        QTest::newRow("send") << "send" << QStringList{"--port", "--report", "--lossy"};
        QTest::newRow("command") << "command" << QStringList{"--reply", "--port", "TEXT"};
        QTest::newRow("set") << "set" << QStringList{"--card", "--message", "FIELD=VALUE", "cont"};
        QTest::newRow("move") << "move" << QStringList{"--message", "up|down"};
        QTest::newRow("modem") << "modem" << QStringList{"--modem", "--pin-file", "chmod 600"};
    }
    void verbHelp()
    {
        QFETCH(QString, verb);
        QFETCH(QStringList, lists);
        const Run r = Tool({verb, "--help"});
        QCOMPARE(r.nExit, 0);
        const QString out = QString::fromUtf8(r.out);
        // Help goes to stdout, starts with the usage line for this build and verb, and exits 0.
        QVERIFY2(out.startsWith(QStringLiteral("usage: kxgsm-%1 %2 ").arg(kSet, verb)),
                 r.out.constData());
        for (const QString& s : lists)
            QVERIFY2(out.contains(s), qPrintable(s));
        // Only command's help mentions --reply, so options do not leak between verbs.
        QVERIFY(!out.contains("--reply") || verb == QLatin1String("command"));
        // "help VERB" must print exactly the same bytes as "VERB --help".
        const Run asked = Tool({"help", verb});
        QCOMPARE(asked.nExit, 0);
        QCOMPARE(asked.out, r.out);
    }

    void optionsAndOperandsInAnyOrder()
    {
        // A negative number is an operand, options may follow the operands,
        // and --opt=value is the same as --opt value.
        const Run r = Tool({"build", "clock", "5", "--card=0"});
        // The option placed after the operand, written as --card=0, is accepted.
        QCOMPARE(r.nExit, 0);
        const Run negative = Tool({"build", "clock", "-5"});
        // "-5" is taken as an operand rather than an option, so it is refused by its range, not as
        // an unknown option.
        QCOMPARE(negative.nExit, 2);
        QVERIFY2(negative.err.contains("clock: -5 takes 0 to 60"), negative.err.constData());
        const Run missing = Tool({"export", "--out"});
        QCOMPARE(missing.nExit, 2);
        QVERIFY(missing.err.contains("--out needs a value"));
        // --json is a flag, and giving it a value is a usage error that names it.
        const Run flagValue = Tool({"show", "--json=1"});
        QCOMPARE(flagValue.nExit, 2);
        QVERIFY2(flagValue.err.contains("json"), flagValue.err.constData());
    }

    // A project that is not well-formed XML (its tags are left open) fails with exit 2, naming its
    // path.
    void unreadableProjectIsNeitherReplacedNorMoved()
    {
        QTemporaryDir dir;
        const QString path = KxTestWrite(dir.filePath("broken.gsmprj"), "<project><gsmcard>");
        const Run r = Tool({"export", "--project", path, "--out", dir.filePath("o.txt")});
        QCOMPARE(r.nExit, 2);
        QVERIFY(QString::fromUtf8(r.err).contains(path));
        // The folder must still hold only the broken file: no output, no backup and no renamed
        // copy.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"broken.gsmprj"});
    }

    // The tool's own words (modes, types, colours, effects, the texts of
    // its message boxes) follow the locale, or --language; the names the
    // user gave ("门店") and the kind words a script matches stay as they
    // are.
    void speaksTheLocalesLanguage_data()
    {
        // locale is the value the environment is built with; english says whether the tool's own
        // words must be English.
        QTest::addColumn<QString>("locale"); // "": no locale variable at all
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("english");
        const QString strFile = QStringLiteral(KX_BIN_DIR "/Language/English.dll");
        QTest::newRow("no locale") << "" << QStringList{} << false;
        QTest::newRow("C") << "C" << QStringList{} << false;
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << QStringList{} << false;
        QTest::newRow("en_US") << "en_US.UTF-8" << QStringList{} << true;
        // A locale that is neither Chinese nor C also gets English.
        QTest::newRow("fr_FR") << "fr_FR.UTF-8" << QStringList{} << true;
        // --language overrides the locale in both directions: by menu name, by file name in any
        // case, or by the language file's path.
        QTest::newRow("en_US, --language by its menu name")
            << "en_US.UTF-8" << QStringList{"--language", "简体中文(CHS)"} << false;
        QTest::newRow("C, --language by its menu name")
            << "C" << QStringList{"--language", "English"} << true;
        QTest::newRow("C, --language by its file name")
            << "C" << QStringList{"--language", "english"} << true;
        QTest::newRow("C, --language by its path")
            << "C" << QStringList{"--language", strFile} << true;
    }
    void speaksTheLocalesLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, options);
        QFETCH(bool, english);
        // ToolEnvironment builds the environment for this locale. For the empty row, LC_ALL is
        // then removed from it.
        QProcessEnvironment env = ToolEnvironment(locale);
        if (locale.isEmpty())
            env.remove(QStringLiteral("LC_ALL"));
        // The options go before the verb, so --language applies to the whole call.
        auto run = [&](const QStringList& args) {
            return RunProgram(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, options + args, {}, {},
                              env);
        };

        const Run shown = run({"show", "--project", Data("cli-project.gsmprj")});
        QCOMPARE(shown.nExit, 0);
        QVERIFY2(shown.err.isEmpty(), shown.err.constData());
        const QStringList lines = QString::fromUtf8(shown.out).split(u'\n');
        QCOMPARE(lines.at(0), english
                                  ? QStringLiteral("card 0 [x] 门店  ID 1, RI-ZOR-O21, Serial mode")
                                  : QStringLiteral("card 0 [x] 门店  ID 1, RI-ZOR-O21, 串口模式"));
        QCOMPARE(lines.at(1), english ? QStringLiteral("  screen 128x32, Dual colour, scan 4.1")
                                      : QStringLiteral("  screen 128x32, 双色, scan 4.1"));
        QVERIFY2(lines.at(3).contains(english ? "Plain text, Continuous scroll left, Red"
                                              : "普通文本, 连续左移, 红色"),
                 qPrintable(lines.at(3)));

        // A message box of the core, as a record.
        const Run failed = run({"command", "x", "--project", Data("cli-project.gsmprj"), "--port",
                                "/dev/kx-no-such-port"});
        QCOMPARE(failed.nExit, 1);
        // The record is cut at the first ';', leaving out the port detail that follows.
        const QByteArray record = failed.out.left(failed.out.indexOf(';'));
        QCOMPARE(QString::fromUtf8(record),
                 english ? QStringLiteral(
                               "error: No communication device was found on the serial ports!")
                         : QStringLiteral("error: 未能在串口出找到通信设备!"));
    }

    // An English locale on an install without the English file: the call
    // still works, in the built-in language, and says why on stderr.
    void missingEnglishFileIsAWarning()
    {
        // The tool is copied alone, with no Language folder beside it, so the English file cannot
        // be found.
        QTemporaryDir dir;
        const QString strTool = dir.filePath(QStringLiteral("kxgsm-") + kSet);
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, strTool));
        const Run r = RunProgram(strTool, {"show", "--project", Data("cli-project.gsmprj")}, {}, {},
                                 ToolEnvironment(QStringLiteral("en_US.UTF-8")));
        QCOMPARE(r.nExit, 0);
        QVERIFY2(QString::fromUtf8(r.out).startsWith(
                     QStringLiteral("card 0 [x] 门店  ID 1, RI-ZOR-O21, 串口模式\n")),
                 r.out.constData());
        // The warning goes to stderr under the program's name and names the Language folder it
        // looked in.
        QVERIFY2(r.err.startsWith(QByteArray("kxgsm-") + kSet +
                                  ": warning: no English language file in " +
                                  QFile::encodeName(dir.filePath("Language"))),
                 r.err.constData());
    }

    // An unknown language is a usage error: exit 2, and stderr must match exactly, listing the
    // known languages and ending with "try --help".
    void unknownLanguageIsAUsageError()
    {
        const Run r =
            Tool({"--language", "Klingon", "show", "--project", Data("cli-project.gsmprj")});
        QCOMPARE(r.nExit, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("kxgsm-%1: no language Klingon; the languages are English, "
                                "简体中文(CHS), or the path of a language file\ntry --help\n")
                     .arg(kSet));
    }

    // fields lists every field the editing verbs and apply take, under its
    // record, with one line for each value of a field whose values have names,
    // in either language; FIELD alone shows that field wherever it is.
    void fieldsListsEveryField_data()
    {
        // One row per language: built-in Chinese under C.UTF-8, English under en_US.
        QTest::addColumn<QString>("locale");
        QTest::newRow("built-in Chinese") << "C.UTF-8";
        QTest::newRow("English") << "en_US.UTF-8";
    }
    void fieldsListsEveryField()
    {
        QFETCH(QString, locale);
        const auto fields = [&](const QStringList& names)
        {
            return RunProgram(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet,
                              QStringList{"fields"} + names, {}, {}, ToolEnvironment(locale));
        };
        // With no names, fields lists every record.
        const Run all = fields({});
        QCOMPARE(all.nExit, 0);
        // The three records, each a heading and its field blocks.
        const QStringList records = QString::fromUtf8(all.out).split(QStringLiteral("\n\n"));
        QCOMPARE(records.size(), 3);

        // The block of one field: its line and its values' lines.
        auto block = [](const QString& strRecord, const QString& strField)
        {
            QStringList lines;
            for (const QString& strLine : strRecord.split(u'\n'))
            {
                if (strLine.startsWith(QStringLiteral("  ") + strField.leftJustified(6)))
                    lines.append(strLine);
                else if (!lines.isEmpty() && strLine.startsWith(QStringLiteral("        ")))
                    lines.append(strLine);
                else if (!lines.isEmpty())
                    break;
            }
            return lines;
        };
        // Text fields have no range. For a field whose values have names, one value line is
        // expected for each number from nMin to nMax: a range of 0 to 3 means four lines, the
        // first starting with eight spaces and " 0  ". Any field with a range must show nMax on
        // its line.
        auto check = [&](const QString& strRecord, CFieldValues::Record eRecord,
                         const QString& strField, bool bText)
        {
            const QStringList lines = block(strRecord, strField);
            QVERIFY2(!lines.isEmpty(), qPrintable(strField));
            const std::optional<KxFieldRange> range =
                bText ? std::nullopt : CFieldValues::RangeOf(eRecord, strField);
            const bool bNamed = range && range->eNames != KxFieldRange::Numbers;
            const int nValues = bNamed ? range->nMax - range->nMin + 1 : 0;
            QVERIFY2(lines.size() == 1 + nValues, qPrintable(lines.join(u'\n')));
            if (range)
                QVERIFY2(lines.first().contains(QString::number(range->nMax)),
                         qPrintable(lines.first()));
            for (int i = 0; i < nValues; ++i)
                QVERIFY(lines[1 + i].startsWith(
                    QStringLiteral("        %1  ")
                        .arg(QString::number(range->nMin + i).rightJustified(2))));
        };
        for (const KxField<CGsmCard>& f : CProjectFields::Card())
            check(records[0], CFieldValues::Card, f.Name(), f.IsText());
        for (const KxField<CGsmPage>& f : CProjectFields::Page())
            check(records[1], CFieldValues::Page, f.Name(), f.IsText());
        // Zone fields are listed with a single line each.
        for (const KxField<CDivObj>& f : CProjectFields::Zone())
            QCOMPARE(block(records[2], f.Name()).size(), 1);

        // One field: its block under its record's heading, both records'
        // for a name they share.
        const Run eff = fields({"eff"});
        QCOMPARE(eff.nExit, 0);
        QCOMPARE(QString::fromUtf8(eff.out), records[1].section(u'\n', 0, 0) + u'\n' +
                                                 block(records[1], "eff").join(u'\n') + u'\n');
        const Run clr = fields({"clr"});
        // clr exists in two records, so its output holds two blocks separated by a blank line.
        QCOMPARE(QString::fromUtf8(clr.out).split(QStringLiteral("\n\n")).size(), 2);

        // One unknown name fails the whole call: exit 2, nothing on stdout, and the unknown name
        // on stderr.
        const Run unknown = fields({"eff", "colour"});
        QCOMPARE(unknown.nExit, 2);
        QVERIFY(unknown.out.isEmpty());
        QVERIFY2(unknown.err.contains("no field colour"), unknown.err.constData());
    }

    // The README carries the reference as the tool prints it in English,
    // between its two marker lines.
    void readmeCarriesTheFieldReference()
    {
        // The README sits two folders above the test data.
        const QString strReadme =
            QString::fromUtf8(KxTestRead(QStringLiteral(KX_TEST_DATA_DIR "/../../README.md")));
        const QString strBegin =
            QStringLiteral("<!-- kxgsm-cn --language English fields -->\n```\n");
        const QString strEnd = QStringLiteral("```\n<!-- end of fields -->");
        const qsizetype nBegin = strReadme.indexOf(strBegin);
        const qsizetype nEnd = strReadme.indexOf(strEnd);
        QVERIFY(nBegin >= 0 && nEnd > nBegin);
        const Run r = Tool({"--language", "English", "fields"});
        QCOMPARE(r.nExit, 0);
        // The text between the markers must equal the tool's English output exactly, including its
        // final newline.
        QCOMPARE(strReadme.mid(nBegin + strBegin.size(), nEnd - nBegin - strBegin.size()),
                 QString::fromUtf8(r.out));
    }

    void helpAndVersion()
    {
        const Run help = Tool({"--help"});
        QCOMPARE(help.nExit, 0);
        QVERIFY(help.out.contains("export"));
        // The general help must list the verbs, including the command verb with its TEXT operand.
        QVERIFY(help.out.contains("command TEXT"));
        const Run version = Tool({"--version"});
        QCOMPARE(version.nExit, 0);
        QVERIFY(version.out.startsWith(QByteArray("kxgsm-") + kSet));
    }

    // The whole round as an animated GIF: a frame every 0.1 s, each the
    // picture a PNG of that moment shows (the sign has few colours, so the
    // palette loses nothing), the clock running on from --clock; written a
    // frame at a time, each frame only the rectangle that changed.
    void renderAnimation_data()
    {
        // Card 0 scrolls text; card 2 shows a clock with seconds, so its frames differ only where
        // the seconds change.
        QTest::addColumn<QString>("card");
        QTest::newRow("scrolling text") << "0";
        QTest::newRow("clock with seconds") << "2";
    }
    void renderAnimation()
    {
        QFETCH(QString, card);
        QTemporaryDir dir;
        const QString gif = dir.filePath(QStringLiteral("round.gif"));
        // --clock fixes the starting time, so every frame can be reproduced.
        const Run r = Tool({"render", "--project", Data("cli-project.gsmprj"), "--card", card,
                            "--clock", "2024-05-01T12:30:00", "--out", gif});
        QCOMPARE(r.nExit, 0);
        QVERIFY2(!r.err.contains("was cut"), r.err.constData());
        QImageReader reader(gif, "gif");
        QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
        // In QImageReader, a loop count of -1 means the animation loops forever. The delay is in
        // milliseconds.
        QCOMPARE(reader.loopCount(), -1); // forever, as the sign plays
        QCOMPARE(reader.nextImageDelay(), 100);
        QList<QImage> frames;
        for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
            frames.append(frame.convertToFormat(QImage::Format_RGB32));
        QVERIFY(frames.size() > 10);
        const QDateTime start = QDateTime::fromString("2024-05-01T12:30:00", Qt::ISODate);
        // Frame n is the moment n × 100 ms. Frame 10 pairs the clock 12:30:01.000 with --at 1, and
        // the last frame checks the end of the round.
        for (const int nFrame : {0, 10, int(frames.size()) - 1})
        {
            const QString png = dir.filePath(QStringLiteral("at.png"));
            const QString clock = start.addMSecs(nFrame * 100).toString(Qt::ISODateWithMs);
            QCOMPARE(Tool({"render", "--project", Data("cli-project.gsmprj"), "--card", card,
                           "--clock", clock, "--at", QString::number(nFrame / 10.0), "--out", png})
                         .nExit,
                     0);
            // at.png is rewritten on each pass of the loop.
            QCOMPARE(frames[nFrame], QImage(png).convertToFormat(QImage::Format_RGB32));
        }
        QVERIFY(frames.first() != frames.last());

        // After the first, each frame covers what changed and no more: the
        // clock's seconds, not the whole sign.
        const QList<QRect> rects = GifFrameRects(gif);
        QCOMPARE(rects.size(), frames.size());
        // The first frame covers the whole picture.
        QCOMPARE(rects.first(), frames[0].rect());
        QVERIFY(std::any_of(rects.begin() + 1, rects.end(),
                            [&](const QRect& rect) {
                                // At least one later frame is under a quarter of the picture's
                                // area. For 128×32 (4096 dots), that means fewer than 1024 dots.
                                return rect.width() * rect.height() * 4 <
                                       frames[0].width() * frames[0].height();
                            }));
    }

    // A round longer than the animation's frame limit is cut, and the tool
    // says so; the frames written are good.
    void longRoundIsCutAndSaysSo()
    {
        QTemporaryDir dir;
        QByteArray project = KxTestRead(Data("cli-project.gsmprj"));
        // A larger <spd> value slows every step, so the round runs past the limit.
        project.replace("<spd>1</spd>", "<spd>35</spd>"); // a step a third of a second
        const QString path = KxTestWrite(dir.filePath("slow.gsmprj"), project);
        const QString gif = dir.filePath(QStringLiteral("round.gif"));
        const Run r = Tool({"render", "--project", path, "--out", gif});
        QCOMPARE(r.nExit, 0);
        QVERIFY2(r.err.contains("was cut to the first 300 s"), r.err.constData());
        QImageReader reader(gif, "gif");
        // The limit is 300 s at a frame every 0.1 s, so exactly 3000 frames are written.
        QCOMPARE(reader.imageCount(), 3000);
    }

    void renderUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mentions");
        // Some rows give no --project, so the error must come from the option named, before any
        // project is needed.
        const QString project = Data("preview-project.gsmprj");
        QTest::newRow("no out") << QStringList{"render", "--project", project} << "--out";
        QTest::newRow("scale 0") << QStringList{"render", "--scale", "0", "--out", "x.png"}
                                 << "--scale";
        QTest::newRow("negative moment")
            << QStringList{"render", "--at", "-1", "--out", "x.png"} << "--at";
        QTest::newRow("moment not a number")
            << QStringList{"render", "--project", project, "--at", "nan", "--out", "x.png"}
            << "--at";
        QTest::newRow("picture neither png nor gif")
            << QStringList{"render", "--project", project, "--out", "x.jpg"} << "--out x.jpg";
        QTest::newRow("no such message")
            << QStringList{"render", "--project", project, "--message", "9", "--out", "x.png"}
            << "--message 9";
        QTest::newRow("bad clock")
            << QStringList{"render", "--project", project, "--clock", "noon", "--out", "x.png"}
            << "noon";
    }
    void renderUsageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mentions);
        QTemporaryDir dir;
        // Each run happens in an empty scratch folder, so the relative x.png would land there.
        const Run r = Tool(args, dir.path());
        QCOMPARE(r.nExit, 2);
        QVERIFY2(QString::fromUtf8(r.err).contains(mentions), r.err.constData());
        // The folder must stay empty: a refused render writes no file.
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A system without the sign's fonts (a font configuration of the
    // test's own): render still draws, and says once which font is missing
    // and which package brings it, even over the many frames of a GIF.
    void renderTellsMissingFonts_data()
    {
        // fontDirs are the only folders the test's font configuration sees. missing lists pairs of
        // a font and the package that brings it.
        QTest::addColumn<QStringList>("fontDirs");
        QTest::addColumn<QStringList>("missing"); // font and package
        QTest::newRow("no fonts") << QStringList()
                                  << QStringList{"Unifont", "fonts-unifont", "Noto Sans CJK SC",
                                                 "fonts-noto-cjk"};
        QTest::newRow("Unifont only")
            << QStringList{kKxUnifontDir} << QStringList{"Noto Sans CJK SC", "fonts-noto-cjk"};
    }
    void renderTellsMissingFonts()
    {
        QFETCH(QStringList, fontDirs);
        QFETCH(QStringList, missing);
        // Skips when Unifont is not at its package location, since the second row needs that
        // folder.
        if (!QFileInfo(QString::fromLatin1(kKxUnifontDir)).isDir())
            QSKIP("Unifont is not where its package puts it");
        QTemporaryDir dir;
        // A 16-dot text and a 32-dot one in the bold face.
        const QString project = KxTestWrite(
            dir.filePath("fonts.gsmprj"),
            "<?xml version=\"1.0\"?><project ver=\"7\"><gsmcard><nm>c</nm><chk>1</chk>"
            "<nw>64</nw><nh>32</nh><zone><x>0</x><y>0</y><cx>64</cx><cy>32</cy></zone>"
            "<gsmpage><chk>1</chk><ft>0</ft><cont>\xe4\xbb\x8a\xe6\x97\xa5</cont></gsmpage>"
            "<gsmpage><chk>1</chk><ft>3</ft><cont>\xe7\x89\xb9\xe4\xbb\xb7</cont></gsmpage>"
            "</gsmcard></project>");
        const QString gif = dir.filePath("round.gif");
        // CKxTestFontconfig builds a configuration that sees only fontDirs, and its environment is
        // the only one the process gets.
        const CKxTestFontconfig fonts(fontDirs);
        QProcess p;
        p.setProcessEnvironment(fonts.Environment());
        p.start(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet,
                {"render", "--project", project, "--out", gif});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QFileInfo(gif).size() > 0);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Each line of stderr that says "not installed" is one warning. Each pair in missing means
        // one warning: four entries, two warnings.
        QStringList warnings = err.split(u'\n').filter(QStringLiteral("not installed"));
        QCOMPARE(warnings.size(), missing.size() / 2);
        for (int i = 0; i < missing.size(); i += 2)
        {
            // Each missing font is named on exactly one line, despite the GIF's many frames, and
            // that line names its package.
            const QStringList forFont = warnings.filter(missing[i]);
            QCOMPARE(forFont.size(), 1);
            QVERIFY2(forFont.first().contains(missing[i + 1]), qPrintable(forFont.first()));
        }

        // With the system's fonts nothing is said.
        const Run r = Tool({"render", "--project", project, "--out", gif});
        QCOMPARE(r.nExit, 0);
        QVERIFY2(!r.err.contains("not installed"), r.err.constData());
    }

    void portsFollowTheGivenList()
    {
        // With --port given twice, exactly those ports are printed, in the order given, one per
        // line.
        const Run r = Tool({"ports", "--port", "/dev/ttyUSB7", "--port", "/dev/ttyS0"});
        QCOMPARE(r.nExit, 0);
        QCOMPARE(r.out, QByteArray("/dev/ttyUSB7\n/dev/ttyS0\n"));
    }
};

// Runs every private slot under a QCoreApplication without a GUI. The moc include supplies the
// meta-object that Q_OBJECT needs.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
