#include "KX_GSM.h"

#include "ComboBusChoice.h"
#include "DialogTexts.h"
#include "DlgSendReport.h"
#include "Global.h"
#include "KX_GSMDlg.h"
#include "KxLinkSettings.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "LanguageList.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "SendProgress.h"
#include "Settings.h"
#include "WindowPlacer.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPalette>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The write end is used from the signal handler, which may do no more than
// write one byte.
int s_arrSignalFds[2] = {-1, -1};

extern "C" void OnTerminateSignal(int)
{
    const char ch = 1;
    if (s_arrSignalFds[0] >= 0)
    {
        const ssize_t n = ::write(s_arrSignalFds[0], &ch, 1);
        (void)n;
    }
}

QMessageBox::Icon BoxIcon(KxMsgIcon icon)
{
    switch (icon)
    {
    case KxMsgIcon::Warning:
        return QMessageBox::Warning;
    case KxMsgIcon::Error:
        return QMessageBox::Critical;
    case KxMsgIcon::Information:
    default:
        return QMessageBox::Information;
    }
}
} // namespace

CKX_GSMApp::CKX_GSMApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QLatin1String(CKxLocations::kUserFolderName));
    // The desktop entry of this program (org.kxgsm.KX_GSM_CN.desktop): a
    // Wayland dock pairs the window with its launcher by it. On X11 the
    // window's WM_CLASS instance is the program's name, which the entry
    // gives as StartupWMClass.
    setDesktopFileName(QStringLiteral("org.kxgsm.") +
                       QFileInfo(applicationFilePath()).completeBaseName());
    setQuitOnLastWindowClosed(false);

    m_places = CKxLocations::ForProgram(applicationFilePath());
    m_strProjectPath = m_places.GetDefaultProjectPath();
    // The desktop opens a project file with the program; Qt has taken its
    // own options out of the list already.
    const QStringList args = arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
    {
        if (!args[i].startsWith(u'-'))
        {
            m_strRequestedPath = QFileInfo(args[i]).absoluteFilePath();
            break;
        }
    }
}

CKX_GSMApp::~CKX_GSMApp()
{
    if (s_arrSignalFds[0] >= 0)
    {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        ::close(s_arrSignalFds[0]);
        ::close(s_arrSignalFds[1]);
        s_arrSignalFds[0] = s_arrSignalFds[1] = -1;
    }
}

QString CKX_GSMApp::GetProgramDir() const
{
    return m_places.GetProgramDir();
}

QString CKX_GSMApp::GetSettingsPath() const
{
    return m_places.GetSettingsPath();
}

QString CKX_GSMApp::GetProjectPath() const
{
    const QString strOpen = m_pDocument ? m_pDocument->GetProject().GetPath() : QString();
    return strOpen.isEmpty() ? m_strProjectPath : strOpen;
}

int CKX_GSMApp::Run()
{
    InitInstance();
    return ExitInstance();
}

void CKX_GSMApp::InstallMessageSink()
{
    // The program's one link environment: real clock and ports, the reply
    // time and port list of the settings, and boxes and questions shown as
    // real dialogs.
    CKxLinkEnv env;
    KxLinkSettings(m_settings, &env);
    env.fnMessage = [this](const QString& strText, KxMsgIcon icon)
    {
        if (m_bClosingFromOutside)
        {
            // Nobody is there to answer a box any more.
            std::fprintf(stderr, "%s\n", qUtf8Printable(strText));
            return;
        }
        QWidget* pParent = activeModalWidget();
        if (!pParent)
            pParent = m_pMainWnd;
        QMessageBox box(BoxIcon(icon), QStringLiteral("KX_GSM"), strText, QMessageBox::Ok, pParent);
        // Card names and card replies are never markup.
        box.setTextFormat(Qt::PlainText);
        box.setAccessibleName(strText);
        CDlgSendReport::AddReportButton(box);
        // The box is answered with the normal pointer, not the wait cursor
        // of the action that raised it.
        setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        restoreOverrideCursor();
    };
    env.fnAsk = [this](const QString& strText)
    {
        // Nobody is there to say yes.
        if (m_bClosingFromOutside)
            return false;
        QWidget* pParent = activeModalWidget();
        if (!pParent)
            pParent = m_pMainWnd;
        QMessageBox box(QMessageBox::Question, QStringLiteral("KX_GSM"), strText,
                        QMessageBox::Yes | QMessageBox::No, pParent);
        box.setTextFormat(Qt::PlainText);
        // Enter alone must not send what the question is about.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        box.setAccessibleName(strText);
        setOverrideCursor(Qt::ArrowCursor);
        const int nAnswer = box.exec();
        restoreOverrideCursor();
        return nAnswer == QMessageBox::Yes;
    };
    m_pLinkEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
}

void CKX_GSMApp::InstallSignalHandlers()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_arrSignalFds) != 0)
    {
        s_arrSignalFds[0] = s_arrSignalFds[1] = -1;
        return;
    }
    m_pSignalNotifier = new QSocketNotifier(s_arrSignalFds[1], QSocketNotifier::Read, this);
    connect(m_pSignalNotifier, &QSocketNotifier::activated, this,
            [this]()
            {
                char ch = 0;
                const ssize_t n = ::read(s_arrSignalFds[1], &ch, 1);
                (void)n;
                m_bClosingFromOutside = true;
                RequestClose();
            });

    struct sigaction sa = {};
    sa.sa_handler = OnTerminateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);

    // The desktop ends the session: the same close, before it goes.
    connect(this, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&)
            {
                m_bClosingFromOutside = true;
                RequestClose();
            });
}

void CKX_GSMApp::RequestClose()
{
    // A send under way stops after its current exchange.
    if (CSendProgress* pSend = CSendProgress::Current())
        pSend->Cancel();
    if (QWidget* pPopup = activePopupWidget())
        pPopup->close();
    // Nested modal runs end from the top down, each before the one below it
    // can return.
    QWidget* pModal = activeModalWidget();
    if (pModal && pModal != m_pMainWnd)
    {
        pModal->close();
        if (auto* pDlg = qobject_cast<QDialog*>(pModal))
            pDlg->reject();
        QTimer::singleShot(10, this, &CKX_GSMApp::RequestClose);
        return;
    }
    if (m_pMainWnd)
        m_pMainWnd->CloseFromOutside();
}

bool CKX_GSMApp::InitInstance()
{
    // The dialogs' background: light grey with black text.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    // Read first: the link environment takes its reply time and ports from
    // them. Reading shows no box.
    m_settings.Load(GetSettingsPath());
    InstallMessageSink();
    InstallSignalHandlers();
    // Every box and dialog opens over the window it belongs to.
    installEventFilter(new CWindowPlacer(this));
    // Every drop-down list's entries can be chosen through the bus.
    installEventFilter(new CComboBusChoice(this));

    m_pDocument = new CProjectDocument(m_settings, this);
    m_pDocument->SetStartLanguageDirs(m_places.GetLanguageDirs());
    // Another program has the project open and the user would rather quit:
    // nothing was read, so nothing is written back.
    if (!m_pDocument->OpenAtStart(m_strRequestedPath, m_strProjectPath, &m_strLoadReport))
        return false;
    m_bLoaded = true;
    ScanLanguageFolders(m_places.GetLanguageDirs());

    CKX_GSMDlg dlg(m_pDocument->GetProject(), m_settings, m_places.GetExportDir(GetProjectPath()));
    m_pMainWnd = &dlg;
    dlg.SetDocument(m_pDocument);
    // Another project opened or saved elsewhere: an installed program's
    // listing goes beside it.
    connect(m_pDocument, &CProjectDocument::titleChanged, &dlg,
            [this, &dlg]() { dlg.SetExportDir(m_places.GetExportDir(GetProjectPath())); });
    // Told once the window is up: what went wrong while reading, then a
    // recovery copy newer than the project, offered back.
    QTimer::singleShot(0, this, &CKX_GSMApp::ShowLoadReport);
    if (!m_bClosingFromOutside)
        dlg.exec();
    m_pMainWnd = nullptr;
    return false;
}

void CKX_GSMApp::ShowLoadReport()
{
    // Once, over the open main window, worded in the language now on.
    QString strReport = std::exchange(m_strLoadReport, QString());
    if (!strReport.isEmpty() && m_pDocument && !m_pDocument->StartReport().isEmpty())
        strReport = m_pDocument->StartReport();
    if (!strReport.isEmpty())
        KxMessageBox(strReport, KxMsgIcon::Warning);
    if (m_pDocument && m_pMainWnd && !m_bClosingFromOutside)
    {
        m_pDocument->OfferRecovery(m_pMainWnd);
        // Then a new project an earlier session never saved, unless the
        // project's own copy has just taken the window.
        m_pDocument->OfferUntitledRecovery(m_pMainWnd);
    }
}

int CKX_GSMApp::ExitInstance()
{
    if (m_bLoaded)
    {
        // An installed program's first exit makes its folders in the user's
        // home; a failure shows as the failed saves below.
        m_places.MakeUserFolders();
        QString strReason;
        if (!m_settings.Save(GetSettingsPath(), &strReason))
            KxMessageBox(
                KxUiText(u"无法保存设置文件 %1。", "The settings file %1 could not be saved.")
                        .arg(QDir::toNativeSeparators(GetSettingsPath())) +
                    u'\n' + strReason,
                KxMsgIcon::Error);
        // Saved without a question, as always; a save that fails leaves the
        // work in a recovery file and says where.
        const QString strReport = m_pDocument->SaveAtExit(nullptr, !m_bClosingFromOutside);
        if (!strReport.isEmpty())
            KxMessageBox(strReport, KxMsgIcon::Error);
    }
    return 0;
}
