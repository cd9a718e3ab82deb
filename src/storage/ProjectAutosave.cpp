#include "ProjectAutosave.h"

#include "GsmCard.h"
#include "KxFileWriter.h"
#include "KxProject.h"
#include "ProjectFile.h"
#include "ProjectRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

CProjectAutosave::CProjectAutosave(CKxProject& project, QObject* pParent)
    : QObject(pParent), m_project(project)
{
    m_writer.setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CProjectAutosave::SaveNow);
    connect(&m_project, &CKxProject::changed, this, &CProjectAutosave::OnChanged);
}

CProjectAutosave::~CProjectAutosave()
{
    m_writer.waitForDone();
}

void CProjectAutosave::OnChanged()
{
    if (!m_timer.isActive())
        m_timer.start();
}

bool CProjectAutosave::SaveNow()
{
    m_timer.stop();
    // A new project without a file is kept too, in the untitled copy.
    if (m_project.IsReadOnly() || !m_project.IsModified())
        return false;
    const QString strPath = RecoveryPathFor(m_project.GetPath());
    // The only part on the caller's thread: a copy of the cards (their texts
    // are shared, not copied). Making the document and writing it run on
    // the writing thread, on the copy, which nobody else sees.
    auto pCopy = std::make_shared<QList<CGsmCard*>>();
    pCopy->reserve(m_project.GetCardCount());
    for (const CGsmCard* pCard : m_project.GetCardList())
        pCopy->append(pCard->Clone(pCard->GetName()).release());
    const int nVer = m_project.GetProjectVer();
    m_writer.start(
        [this, strPath, pCopy, nVer]()
        {
            const QByteArray bytes = ProjectToBytes(*pCopy, nVer);
            qDeleteAll(*pCopy);
            // A folder that cannot be made shows as the write's own reason.
            QDir().mkpath(QFileInfo(strPath).absolutePath());
            QString strError;
            const bool bOk = CKxFileWriter::WriteFile(strPath, bytes, &strError);
            // Told on the object's own thread; dropped if it is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, bOk, strPath, strError]()
                {
                    if (bOk)
                        emit written(strPath);
                    else
                        emit failed(strPath, strError);
                },
                Qt::QueuedConnection);
        });
    return true;
}

void CProjectAutosave::WaitForWrites()
{
    m_writer.waitForDone();
}

void CProjectAutosave::Discard()
{
    m_timer.stop();
    m_writer.waitForDone();
    // A read-only project never had a copy of ours: the one there may be the
    // copy of the program that holds the project.
    if (!m_project.IsReadOnly())
        QFile::remove(RecoveryPathFor(m_project.GetPath()));
}
