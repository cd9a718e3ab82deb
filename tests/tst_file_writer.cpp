// The one writer every file of the program goes through: a disk that fails
// after any number of bytes leaves the previous file exactly as it was and
// tells the caller why; a success replaces the file whole.
#include "ObjectData/Global.h"
#include "ObjectData/GsmCard.h"
#include "ObjectData/GsmPage.h"
#include "ObjectData/ProjectFile.h"
#include "Pub/KxFileWriter.h"
#include "Pub/MarkupMSXML.h"
#include "Pub/Settings.h"
#include "tst_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
const char kDiskFull[] = "No space left on device";

// A disk that takes nLimit bytes and then no more: the write that reaches
// the limit goes out short, every write after it fails.
class CFailDevice : public QIODevice
{
public:
    CFailDevice(QIODevice& target, qint64 nLimit) : m_target(target), m_nLimit(nLimit)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* pData, qint64 nSize) override
    {
        const qint64 nTake = qMin(nSize, m_nLimit - m_nWritten);
        if (nTake < nSize)
            setErrorString(QString::fromLatin1(kDiskFull));
        if (nTake <= 0)
            return -1;
        const qint64 n = m_target.write(pData, nTake);
        if (n > 0)
            m_nWritten += n;
        return n;
    }

private:
    QIODevice& m_target;
    qint64 m_nLimit;
    qint64 m_nWritten = 0;
};

CKxFileWriter::DeviceFilter FailAfter(qint64 nLimit)
{
    return [nLimit](QIODevice& file) { return std::make_unique<CFailDevice>(file, nLimit); };
}
} // namespace

class TestFileWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString Path(const QString& strName) const { return m_dir.filePath(strName); }
    QStringList Files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A small project of two cards, one message each, as the program writes it.
    static QByteArray SmallProject()
    {
        RemoveAllCards();
        for (const char* pszName : {"门口", "Shop"})
        {
            auto* pCard = new CGsmCard;
            pCard->SetName(QString::fromUtf8(pszName));
            pCard->AddPage(new CGsmPage(pCard));
            g_cardList.append(pCard);
        }
        const QByteArray bytes = ProjectToBytes();
        RemoveAllCards();
        return bytes;
    }

private slots:
    void cleanup()
    {
        for (const QString& strName : Files())
            QFile::remove(Path(strName));
    }

    // Every length the disk could stop at, for the two ways content is
    // written: whole bytes, and the project document streamed piece by piece.
    void failingDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<bool>("bStreamed");
        QTest::newRow("bytes") << false;
        QTest::newRow("streamed document") << true;
    }
    void failingDiskKeepsThePreviousFile()
    {
        QFETCH(bool, bStreamed);
        const QByteArray previous("<?xml version = \"1.0\"?>\r\n<project ver=\"1\" />\r\n");
        const QString strPath = KxTestWrite(Path(QStringLiteral("p.gsmprj")), SmallProject());
        CMarkupMSXML document;
        QVERIFY(document.LoadFile(strPath));
        const QByteArray next = bStreamed ? document.SaveToBytes() : KxTestRead(strPath);
        KxTestWrite(strPath, previous);

        for (qint64 n = 0; n <= next.size(); ++n)
        {
            CKxFileWriter writer(strPath);
            writer.SetDeviceFilter(FailAfter(n));
            const bool bWritten = bStreamed ? document.SaveFile(writer) : writer.Write(next);
            if (n < next.size())
            {
                QVERIFY2(!bWritten, qPrintable(QString::number(n)));
                QCOMPARE(writer.Reason(), QString::fromLatin1(kDiskFull));
                if (bStreamed)
                    QCOMPARE(document.m_strError, QString::fromLatin1(kDiskFull));
                QCOMPARE(KxTestRead(strPath), previous);
                QCOMPARE(Files(), QStringList{QStringLiteral("p.gsmprj")});
            }
            else
            {
                QVERIFY2(bWritten, qPrintable(writer.Reason()));
                QVERIFY(writer.Reason().isEmpty());
                QCOMPARE(KxTestRead(strPath), next);
            }
        }
    }

    // Failures of a real file system, each with words for the user and the
    // previous file (where there is one) untouched.
    void realFailuresSayWhy_data()
    {
        QTest::addColumn<QString>("strName");
        QTest::addColumn<bool>("bPrevious");
        QTest::newRow("missing folder") << QStringLiteral("gone/x.txt") << false;
        // No room beside it for the temporary file's longer name, even for a
        // user who may write everywhere.
        QTest::newRow("name too long") << QString(250, u'n') << true;
        QTest::newRow("a folder in the way") << QStringLiteral("folder") << false;
    }
    void realFailuresSayWhy()
    {
        QFETCH(QString, strName);
        QFETCH(bool, bPrevious);
        const QString strPath = Path(strName);
        if (bPrevious)
            KxTestWrite(strPath, "previous");
        if (strName == QLatin1String("folder"))
            QVERIFY(QDir(m_dir.path()).mkdir(strName));
        QString strReason;
        QVERIFY(!CKxFileWriter::WriteFile(strPath, "new", &strReason));
        QVERIFY(!strReason.isEmpty());
        QVERIFY(strReason != QLatin1String("Unknown error"));
        if (bPrevious)
            QCOMPARE(KxTestRead(strPath), QByteArray("previous"));
        QDir(m_dir.path()).rmdir(strName);
    }

    // A content writer that knows better than the device says so itself.
    void contentReasonWins()
    {
        const QString strPath = KxTestWrite(Path(QStringLiteral("anim.gif")), "previous");
        CKxFileWriter writer(strPath);
        QVERIFY(!writer.Write(
            [](QIODevice& device, QString* pstrReason)
            {
                device.write("GIF89a");
                *pstrReason = QStringLiteral("too many colours");
                return false;
            }));
        QCOMPARE(writer.Reason(), QStringLiteral("too many colours"));
        QCOMPARE(KxTestRead(strPath), QByteArray("previous"));
        // The same writer succeeds afterwards and forgets the old reason.
        QVERIFY(writer.Write(QByteArray("new")));
        QVERIFY(writer.Reason().isEmpty());
        QCOMPARE(KxTestRead(strPath), QByteArray("new"));
    }

    // The settings file goes the same way: a folder in its place is reported
    // with a reason, and a good save keeps the keys of others.
    void settingsSaveSaysWhy()
    {
        const QString strPath = Path(QStringLiteral("app.ini"));
        KxTestWrite(strPath, "[App]\nLANG=1036\n[Theirs]\nKEEP=1\n");
        LoadSettings(strPath);
        g_nTime = 2500;
        QString strReason;
        QVERIFY2(SaveSettings(strPath, &strReason), qPrintable(strReason));
        const QByteArray text = KxTestRead(strPath);
        QVERIFY(text.contains("TIME=2500"));
        QVERIFY(text.contains("KEEP=1"));
        QCOMPARE(Files(), QStringList{QStringLiteral("app.ini")});

        const QString strBlocked = Path(QStringLiteral("blocked.ini"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("blocked.ini")));
        QVERIFY(!SaveSettings(strBlocked, &strReason));
        QVERIFY(!strReason.isEmpty());
        QDir(m_dir.path()).rmdir(QStringLiteral("blocked.ini"));
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_file_writer.moc"
