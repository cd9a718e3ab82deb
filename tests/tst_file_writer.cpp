// The one writer every file of the program goes through: a disk that fails
// after any number of bytes, on a write or on the flush, leaves the previous
// file exactly as it was and tells the caller why; so does a real full file
// system, for every kind of file the program writes. A success replaces the
// file whole and keeps its mode and owner.
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxFileWriter.h"
#include "KxProject.h"
#include "MarkupMSXML.h"
#include "ProjectFile.h"
#include "ProjectRecovery.h"
#include "SendReport.h"
#include "SendReportStore.h"
#include "Settings.h"
#include "tst_files.h"
#include "tst_tmpfs.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
const char kDiskFull[] = "No space left on device";

// The system's words for a full disk, as the file classes give them.
QString SystemDiskFull()
{
    return qt_error_string(ENOSPC);
}

// A disk that takes nLimit bytes and then no more: the write that reaches
// the limit goes out short, every write after it fails. Holding back, it
// takes every write and fails only when the held bytes are passed on, as a
// buffered file fails in its flush.
class CFailDevice : public QIODevice
{
public:
    CFailDevice(QIODevice& target, qint64 nLimit, bool bHoldBack)
        : m_target(target), m_nLimit(nLimit), m_bHoldBack(bHoldBack)
    {
        open(QIODevice::WriteOnly);
    }
    qint64 bytesToWrite() const override { return m_held.size(); }
    bool waitForBytesWritten(int) override
    {
        const QByteArray held = std::exchange(m_held, QByteArray());
        return PassOn(held.constData(), held.size()) == held.size();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* pData, qint64 nSize) override
    {
        if (!m_bHoldBack)
            return PassOn(pData, nSize);
        m_held.append(pData, nSize);
        return nSize;
    }

private:
    qint64 PassOn(const char* pData, qint64 nSize)
    {
        const qint64 nTake = qMin(nSize, m_nLimit - m_nWritten);
        if (nTake < nSize)
            setErrorString(QString::fromLatin1(kDiskFull));
        if (nTake <= 0)
            return nSize == 0 ? 0 : -1;
        const qint64 n = m_target.write(pData, nTake);
        if (n > 0)
            m_nWritten += n;
        return n;
    }

    QIODevice& m_target;
    qint64 m_nLimit;
    bool m_bHoldBack;
    qint64 m_nWritten = 0;
    QByteArray m_held;
};

CKxFileWriter::DeviceFilter FailAfter(qint64 nLimit, bool bOnFlush)
{
    return [nLimit, bOnFlush](QIODevice& file)
    { return std::make_unique<CFailDevice>(file, nLimit, bOnFlush); };
}

// The kinds of file the program writes, each through its own way in.
enum class Kind
{
    Project,
    Recovery,
    Settings,
    Report,
    KeptReport,
    Picture
};
} // namespace
Q_DECLARE_METATYPE(Kind)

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
        CKxProject project;
        for (const char* pszName : {"门口", "Shop"})
        {
            auto* pCard = new CGsmCard;
            pCard->SetName(QString::fromUtf8(pszName));
            pCard->AddPage(new CGsmPage(pCard));
            project.AddCard(pCard);
        }
        return ProjectToBytes(project);
    }

private slots:
    void cleanup()
    {
        for (const QString& strName : Files())
            QFile::remove(Path(strName));
    }

    // Every length the disk could stop at, for the two ways content is
    // written (whole bytes, and the project document streamed piece by
    // piece), failing on a write or only on the flush.
    void failingDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<bool>("bStreamed");
        QTest::addColumn<bool>("bOnFlush");
        QTest::newRow("bytes") << false << false;
        QTest::newRow("streamed document") << true << false;
        QTest::newRow("bytes, failing on flush") << false << true;
        QTest::newRow("streamed document, failing on flush") << true << true;
    }
    void failingDiskKeepsThePreviousFile()
    {
        QFETCH(bool, bStreamed);
        QFETCH(bool, bOnFlush);
        const QByteArray previous("<?xml version = \"1.0\"?>\r\n<project ver=\"1\" />\r\n");
        const QString strPath = KxTestWrite(Path(QStringLiteral("p.gsmprj")), SmallProject());
        CMarkupMSXML document;
        QVERIFY(document.LoadFile(strPath));
        const QByteArray next = bStreamed ? document.SaveToBytes() : KxTestRead(strPath);
        KxTestWrite(strPath, previous);

        for (qint64 n = 0; n <= next.size(); ++n)
        {
            CKxFileWriter writer(strPath);
            writer.SetDeviceFilter(FailAfter(n, bOnFlush));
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

    // A real full disk, with room for part of the file: the writer gets
    // the first bytes out, then the system's refusal.
    void fullFileSystemKeepsThePreviousFile()
    {
        CKxTestTmpfs fs;
        KX_TEST_NEED_TMPFS(fs);
        const QByteArray previous("previous");
        const QString strPath = KxTestWrite(fs.FilePath(QStringLiteral("big.txt")), previous);
        QVERIFY(fs.Fill(4096));
        const QByteArray big(3 * 4096, 'x');
        QString strReason;
        QVERIFY(!CKxFileWriter::WriteFile(strPath, big, &strReason));
        QCOMPARE(strReason, SystemDiskFull());
        QCOMPARE(KxTestRead(strPath), previous);
        QCOMPARE(fs.Files(), QStringList{QStringLiteral("big.txt")});
        // What fits is written.
        QVERIFY2(CKxFileWriter::WriteFile(strPath, QByteArray(4000, 'y'), &strReason),
                 qPrintable(strReason));
        QCOMPARE(KxTestRead(strPath), QByteArray(4000, 'y'));
    }

    // Every kind of file the program writes, through the function that
    // writes it, onto a real full disk: false with the system's reason, the
    // previous file byte for byte, no temporary file left behind.
    void everyWriteFailsOnAFullDisk_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("project") << Kind::Project;
        QTest::newRow("recovery copy") << Kind::Recovery;
        QTest::newRow("settings") << Kind::Settings;
        QTest::newRow("send report") << Kind::Report;
        QTest::newRow("kept send report") << Kind::KeptReport;
        QTest::newRow("picture") << Kind::Picture;
    }
    void everyWriteFailsOnAFullDisk()
    {
        QFETCH(Kind, kind);
        CKxTestTmpfs fs;
        KX_TEST_NEED_TMPFS(fs);
        // The recovery copies live in the user's data folder: put it there.
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", fs.Path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldDataHome); });

        const QString strProject = fs.FilePath(QStringLiteral("shop.gsmprj"));
        QString strPath;
        switch (kind)
        {
        case Kind::Recovery:
            strPath = RecoveryPathFor(strProject);
            break;
        case Kind::Settings:
            strPath = fs.FilePath(QStringLiteral("KX_GSM.ini"));
            break;
        case Kind::Report:
            strPath = fs.FilePath(QStringLiteral("report.csv"));
            break;
        case Kind::KeptReport:
            strPath = fs.FilePath(QStringLiteral("reports"));
            break;
        case Kind::Picture:
            strPath = fs.FilePath(QStringLiteral("sign.png"));
            break;
        case Kind::Project:
            strPath = strProject;
            break;
        }
        const QByteArray previous("[App]\nLANG=1033\n");
        QDir().mkpath(QFileInfo(strPath).absolutePath());
        if (kind == Kind::KeptReport)
            QVERIFY(QDir().mkpath(strPath));
        else
            KxTestWrite(strPath, previous);
        const QStringList before =
            QDir(fs.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QString strFolder = kind == Kind::KeptReport ? strPath : QFileInfo(strPath).path();
        QVERIFY(fs.Fill());
        const QStringList beforeInFolder = QDir(strFolder).entryList(QDir::Files | QDir::Hidden);

        CKxProject project;
        project.AddCard(new CGsmCard);
        CSendReport report;
        QString strReason;
        bool bWritten = true;
        switch (kind)
        {
        case Kind::Project:
            bWritten = SaveProject(project, strPath, &strReason);
            break;
        case Kind::Recovery:
            bWritten = !SaveRecovery(project, strProject, &strReason).isEmpty();
            break;
        case Kind::Settings:
            bWritten = CKxSettings().Save(strPath, &strReason);
            break;
        case Kind::Report:
            bWritten = CSendReportStore::Write(report, strPath, &strReason);
            break;
        case Kind::KeptReport:
            bWritten = !CSendReportStore(strPath).Keep(report, &strReason).isEmpty();
            break;
        case Kind::Picture:
        {
            CKxFileWriter writer(strPath);
            QImage image(64, 32, QImage::Format_RGB32);
            image.fill(Qt::red);
            bWritten = writer.Write([&](QIODevice& device, QString*)
                                    { return image.save(&device, "PNG"); });
            strReason = writer.Reason();
            break;
        }
        }
        QVERIFY(!bWritten);
        QCOMPARE(strReason, SystemDiskFull());
        if (kind != Kind::KeptReport)
            QCOMPARE(KxTestRead(strPath), previous);
        QCOMPARE(QDir(strFolder).entryList(QDir::Files | QDir::Hidden), beforeInFolder);
        QCOMPARE(QDir(fs.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A save puts a new file in place of the old; the user's choice of who
    // may read and write it stays, for root too (who may write a 0444 file).
    void modeAndOwnerStay_data()
    {
        QTest::addColumn<uint>("nMode");
        QTest::newRow("read-only") << 0444u;
        QTest::newRow("group may read") << 0640u;
        QTest::newRow("owner only") << 0600u;
        QTest::newRow("everyone may write") << 0666u;
    }
    void modeAndOwnerStay()
    {
        QFETCH(uint, nMode);
        const QString strPath = KxTestWrite(Path(QStringLiteral("p.gsmprj")), "previous");
        const QByteArray name = QFile::encodeName(strPath);
        QCOMPARE(::chmod(name.constData(), mode_t(nMode)), 0);
        // Another user's file, as root can save it.
        const bool bRoot = ::geteuid() == 0;
        if (bRoot)
            QCOMPARE(::chown(name.constData(), 4321, 4322), 0);
        struct stat before = {};
        QCOMPARE(::stat(name.constData(), &before), 0);

        QString strReason;
        const bool bWritten = CKxFileWriter::WriteFile(strPath, "new", &strReason);
        if (!bRoot && !(nMode & 0200))
        {
            // Nobody else may write it, and the writer does not force it.
            QVERIFY(!bWritten);
            QCOMPARE(KxTestRead(strPath), QByteArray("previous"));
            return;
        }
        QVERIFY2(bWritten, qPrintable(strReason));
        QCOMPARE(KxTestRead(strPath), QByteArray("new"));
        struct stat after = {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QVERIFY(after.st_ino != before.st_ino); // a new file, put in place whole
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

    // A content writer that does not look at what its writes return still
    // cannot put a short file in place.
    void ignoredWriteFailureStillFails()
    {
        const QString strPath = KxTestWrite(Path(QStringLiteral("p.gsmprj")), "previous");
        CKxFileWriter writer(strPath);
        writer.SetDeviceFilter(FailAfter(4, false));
        QVERIFY(!writer.Write(
            [](QIODevice& device, QString*)
            {
                device.write("0123456789");
                device.write("more");
                return true;
            }));
        QCOMPARE(writer.Reason(), QString::fromLatin1(kDiskFull));
        QCOMPARE(KxTestRead(strPath), QByteArray("previous"));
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
        CKxSettings settings;
        settings.Load(strPath);
        settings.m_nTime = 2500;
        QString strReason;
        QVERIFY2(settings.Save(strPath, &strReason), qPrintable(strReason));
        const QByteArray text = KxTestRead(strPath);
        QVERIFY(text.contains("TIME=2500"));
        QVERIFY(text.contains("KEEP=1"));
        QCOMPARE(Files(), QStringList{QStringLiteral("app.ini")});

        const QString strBlocked = Path(QStringLiteral("blocked.ini"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("blocked.ini")));
        QVERIFY(!settings.Save(strBlocked, &strReason));
        QVERIFY(!strReason.isEmpty());
        QDir(m_dir.path()).rmdir(QStringLiteral("blocked.ini"));
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "tst_file_writer.moc"
