// The export's QR sheet: its codes are the listing's commands, each read
// back by a real reader from the PDF's pages and from the PNG.
#include "tst_files.h"
#include "tst_qr_reader.h"

#include "ExportList.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "KxFileWriter.h"
#include "QrSheet.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(CExportCommand)

namespace
{
// The commands of a listing as ExportListing writes it, its card headers
// left out.
QStringList ListingCommands(const QByteArray& listing)
{
    const QString strText = QString::fromUtf16(
        reinterpret_cast<const char16_t*>(listing.constData() + 2), (listing.size() - 2) / 2);
    QStringList commands;
    for (const QString& strLine : strText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (!strLine.startsWith(QStringLiteral("控制卡(")))
            commands.append(strLine);
    return commands;
}

// A command as the sheet is given it.
CExportCommand Command(const QString& strText, const QStringList& targets = {})
{
    return CExportCommand{QStringLiteral("门店"), QStringLiteral("文本1"), 0, strText, targets};
}

// The sheet written through the program's file writer, as the export
// writes it.
bool WriteSheet(const CQrSheet& sheet, const QString& strPath)
{
    CKxFileWriter writer(strPath);
    return writer.Write([&](QIODevice& device, QString*) { return sheet.Write(device); });
}
} // namespace

class TestQrSheet : public QObject
{
    Q_OBJECT

    std::unique_ptr<CGsmCard> m_pShop;
    std::unique_ptr<CGsmCard> m_pStore;

private slots:
    void init()
    {
        // A card with two target numbers (spaces and an empty piece around
        // them), a long text of two commands, a message not ticked and a
        // clock; and a card without a number.
        m_pShop = std::make_unique<CGsmCard>();
        m_pShop->SetName(QStringLiteral("门店"));
        m_pShop->SetDtuPhones(QStringLiteral(" 13800000001||+8613800000002 |"));
        auto* pLong = new CGsmPage(m_pShop.get());
        pLong->SetName(QStringLiteral("长文本"));
        pLong->SetContent(QString(120, u'特') + QString(100, u'x'));
        m_pShop->AddPage(pLong);
        auto* pOff = new CGsmPage(m_pShop.get());
        pOff->SetName(QStringLiteral("未选"));
        pOff->SetChecked(0);
        m_pShop->AddPage(pOff);
        auto* pClock = new CGsmPage(m_pShop.get());
        pClock->SetName(QStringLiteral("时钟"));
        pClock->SetType(2);
        m_pShop->AddPage(pClock);

        m_pStore = std::make_unique<CGsmCard>();
        m_pStore->SetName(QStringLiteral("仓库"));
        m_pStore->AddPage(new CGsmPage(m_pStore.get()));
    }
    void cleanup()
    {
        m_pShop.reset();
        m_pStore.reset();
    }

    // The sheet is made from the listing's own commands: the same texts in
    // the same order, each with its card, message, ID and numbers.
    void commandsAreTheListings_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("ticked") << false;
        QTest::newRow("all") << true;
    }
    void commandsAreTheListings()
    {
        QFETCH(bool, all);
        const QList<CGsmCard*> cards{m_pShop.get(), m_pStore.get()};
        int nListed = -1;
        const QStringList listed = ListingCommands(ExportListing(cards, all, &nListed));
        int nMessages = -1;
        const QList<CExportCommand> commands = ExportCommands(cards, all, &nMessages);
        QCOMPARE(nMessages, nListed);
        QStringList texts;
        for (const CExportCommand& c : commands)
            texts.append(c.strText);
        QCOMPARE(texts, listed);

        const QStringList numbers{QStringLiteral("13800000001"), QStringLiteral("+8613800000002")};
        QStringList labels;
        for (const CExportCommand& c : commands)
        {
            labels.append(QStringLiteral("%1/%2/%3").arg(c.strCard, c.strMessage).arg(c.nId));
            QCOMPARE(c.targets, c.strCard == QStringLiteral("门店") ? numbers : QStringList());
        }
        const QStringList expected =
            all ? QStringList{"门店/长文本/0", "门店/长文本/1", "门店/未选/2", "门店/时钟/3",
                              "仓库/文本1/0"}
                : QStringList{"门店/长文本/0", "门店/长文本/1", "门店/时钟/2", "仓库/文本1/0"};
        QCOMPARE(labels, expected);
    }

    // Every code as a phone reads it, in the listing's order: SMSTO with
    // each number in turn, the command alone for a card without one; a
    // Chinese text comes back character for character.
    void codesReadBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("pdf") << "sheet.pdf";
        QTest::newRow("png") << "sheet.png";
    }
    void codesReadBack()
    {
        QFETCH(QString, file);
        const QString strMissing = KxTestQrReadersMissing();
        if (!strMissing.isEmpty())
            QSKIP(qPrintable(strMissing));
        const QList<CExportCommand> commands =
            ExportCommands({m_pShop.get(), m_pStore.get()}, false, nullptr);
        QStringList expected;
        for (const CExportCommand& c : commands)
        {
            if (c.targets.isEmpty())
                expected << c.strText;
            for (const QString& strNumber : c.targets)
                expected << QStringLiteral("SMSTO:%1:%2").arg(strNumber, c.strText);
        }
        QCOMPARE(expected.size(), 7);

        CQrSheet sheet(commands);
        QCOMPARE(sheet.Texts(), expected);
        QVERIFY(sheet.Encode(*CQrSheet::FormatOf(file)));
        QTemporaryDir dir;
        QVERIFY(WriteSheet(sheet, dir.filePath(file)));
        const QList<QStringList> pages = KxTestQrCodes(dir.filePath(file));
        QStringList read;
        for (const QStringList& page : pages)
        {
            QVERIFY(!page.isEmpty());
            read += page;
        }
        QCOMPARE(read, expected);
        if (file.endsWith(QLatin1String(".pdf")))
            QCOMPARE(pages.size(), 2); // five rows a page
    }

    // More codes than a page holds go on as many pages as they need, in
    // order; a PNG that would be metres long is refused for a PDF.
    void manyCodes()
    {
        const QString strMissing = KxTestQrReadersMissing();
        if (!strMissing.isEmpty())
            QSKIP(qPrintable(strMissing));
        QList<CExportCommand> commands;
        QStringList expected;
        for (int i = 0; i < 80; ++i)
        {
            commands << Command(QStringLiteral("朔禾完整%1").arg(i, 3, 10, QLatin1Char('0')));
            expected << commands.last().strText;
        }
        CQrSheet sheet(commands);
        QVERIFY(!sheet.Encode(CQrSheet::Format::Png));
        QCOMPARE(sheet.Failure().problem, CQrSheet::Problem::TooManyForPicture);
        QVERIFY(sheet.Encode(CQrSheet::Format::Pdf));
        QTemporaryDir dir;
        QVERIFY(WriteSheet(sheet, dir.filePath("many.pdf")));
        const QList<QStringList> pages = KxTestQrCodes(dir.filePath("many.pdf"));
        QCOMPARE(pages.size(), 16);
        QStringList read;
        for (const QStringList& page : pages)
            read += page;
        QCOMPARE(read, expected);
    }

    // What keeps a sheet from being made is named, and nothing is drawn.
    void refusals_data()
    {
        QTest::addColumn<QList<CExportCommand>>("commands");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("bytes");
        const QString strFits = QString(CQrSheet::kMaxBytes - 9, u'x');
        QTest::newRow("too long with its number")
            << QList<CExportCommand>{Command("a"), Command(strFits, {"13800000001"})}
            << int(CQrSheet::Problem::TooLong) << strFits << "" << CQrSheet::kMaxBytes + 9;
        const QString strChinese(800, u'特');
        QTest::newRow("too long in UTF-8")
            << QList<CExportCommand>{Command(strChinese)} << int(CQrSheet::Problem::TooLong)
            << strChinese << "" << 2400;
        QTest::newRow("a colon in the number")
            << QList<CExportCommand>{Command("a", {"138", "138:0"})}
            << int(CQrSheet::Problem::BadNumber) << "a"
            << "138:0" << 0;
        QTest::newRow("a letter in the number")
            << QList<CExportCommand>{Command("a", {"1380000000l"})}
            << int(CQrSheet::Problem::BadNumber) << "a"
            << "1380000000l" << 0;
    }
    void refusals()
    {
        QFETCH(QList<CExportCommand>, commands);
        QFETCH(int, problem);
        QFETCH(QString, command);
        QFETCH(QString, number);
        QFETCH(int, bytes);
        CQrSheet sheet(commands);
        QVERIFY(!sheet.Encode(CQrSheet::Format::Pdf));
        QCOMPARE(int(sheet.Failure().problem), problem);
        QCOMPARE(sheet.Failure().command.strText, command);
        QCOMPARE(sheet.Failure().strNumber, number);
        QCOMPARE(sheet.Failure().nBytes, bytes);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(!sheet.Write(buffer));
        QVERIFY(buffer.data().isEmpty());
    }

    // The largest text the sheet promises fits in one code, and no more.
    void largestCode()
    {
        CQrSheet largest({Command(QString(CQrSheet::kMaxBytes, u'x'))});
        QVERIFY(largest.Encode(CQrSheet::Format::Pdf));
        CQrSheet over({Command(QString(CQrSheet::kMaxBytes + 1, u'x'))});
        QVERIFY(!over.Encode(CQrSheet::Format::Pdf));
    }

    void formatOf_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("pdf") << "a/sheet.pdf" << int(CQrSheet::Format::Pdf);
        QTest::newRow("PNG") << "SHEET.PNG" << int(CQrSheet::Format::Png);
        QTest::newRow("jpg") << "sheet.jpg" << -1;
        QTest::newRow("no suffix") << "pdf" << -1;
    }
    void formatOf()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        const std::optional<CQrSheet::Format> f = CQrSheet::FormatOf(path);
        QCOMPARE(f ? int(*f) : -1, format);
    }
};

QTEST_MAIN(TestQrSheet)
#include "tst_qr_sheet.moc"
