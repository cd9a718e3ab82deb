#include "cli/CliSend.h"

#include "ObjectData/Global.h"
#include "ObjectData/ProjectSend.h"
#include "ObjectData/Vocabulary.h"
#include "Pub/KxMsgBox.h"

#include <climits>

QString CCliSend::Description() const
{
    return QStringLiteral("Sends the checked messages of the checked cards, as the toolbar's send "
                          "does.");
}

QList<QCommandLineOption> CCliSend::Options() const
{
    return {ProjectOption(), PortOption(), TimeOption()};
}

int CCliSend::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nTime = -1;
    if (!IntOption(parser, QStringLiteral("time"), 1, INT_MAX,
                   QStringLiteral("takes milliseconds above 0"), &nTime, &nExit))
        return nExit;
    TakeProject(parser);
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    m_context.SetUpLink(parser.values(QStringLiteral("port")), nTime);
    switch (SendCheckedCards(g_cardList))
    {
    case KxProjectSend::Failed:
        return CCliContext::kExitFailed;
    case KxProjectSend::NothingToSend:
        return CCliContext::kExitNothingSelected;
    case KxProjectSend::Sent:
        break;
    }
    KxMessageBox(QString::fromUtf16(kSendDoneText), KxMsgIcon::Information);
    return CCliContext::kExitOk;
}
