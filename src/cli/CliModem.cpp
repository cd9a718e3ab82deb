/*
 * Implements the modem verb: it opens the modem as the line asks, asks it to identify itself, and
 * prints nine name: value records in a fixed order, with the helpers above turning missing answers
 * into words. A failed open or identify ends the run before any output; an unregistered modem
 * prints everything and then fails.
 */
#include "CliModem.h"

#include "KxLinkText.h"
#include "KxModem.h"

namespace
{
QString Known(const QString& strValue)
{
    // An empty answer prints as "unknown" rather than as nothing after the colon.
    return strValue.isEmpty() ? QStringLiteral("unknown") : strValue;
}

QString SimState(CKxModem::SimState eSim)
{
    switch (eSim)
    {
    case CKxModem::SimState::Ready:
        return QStringLiteral("ready");
    case CKxModem::SimState::WantsPin:
        return QStringLiteral("wants its PIN");
    case CKxModem::SimState::WantsPuk:
        return QStringLiteral("locked, wants its PUK");
    case CKxModem::SimState::Missing:
        return QStringLiteral("none");
    // Unknown, like any value no case names, falls through to the "unknown" after the switch.
    case CKxModem::SimState::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString Network(const CKxModem::Identity& identity)
{
    // An unregistered modem reports no network, whatever its text holds; when roaming, ", roaming"
    // is added.
    if (!identity.bRegistered)
        return QStringLiteral("none");
    return Known(identity.NetworkText()) +
           (identity.bRoaming ? QStringLiteral(", roaming") : QString());
}

QString Inbox(const CKxModem::Identity& identity)
{
    // A negative count means the modem did not say: no used count gives "unknown", a used count
    // without a size prints alone, and both together give, for example, "3 of 20".
    if (identity.nInboxUsed < 0)
        return QStringLiteral("unknown");
    if (identity.nInboxSize < 0)
        return QString::number(identity.nInboxUsed);
    return QStringLiteral("%1 of %2").arg(identity.nInboxUsed).arg(identity.nInboxSize);
}
} // namespace

QString CCliModem::Description() const
{
    return QStringLiteral(
        "Prints what the GSM modem says about itself, one \"name: value\" line each (names\n"
        "in English in every language): maker, model, firmware, imei, network, signal, sim,\n"
        "own number, inbox. Exit status 1, with one line saying why, when the modem cannot\n"
        "send: no modem, a port held by another program, no SIM, a PIN refused or missing,\n"
        "no network.");
}

QList<QCommandLineOption> CCliModem::Options() const
{
    return {ModemOption(), PinFileOption()};
}

int CCliModem::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    CKxModem modem;
    if (!OpenModem(parser, &modem, &nExit))
        return nExit;
    CKxModem::Identity identity;
    // OneLine keeps the modem's error to a single line.
    if (!modem.Identify(&identity))
        return m_context.Failed(CCliContext::OneLine(modem.ErrorText()));
    const QList<QPair<const char*, QString>> records = {
        {"maker", Known(identity.strMaker)},
        {"model", Known(identity.strModel)},
        {"firmware", Known(identity.strFirmware)},
        {"imei", Known(identity.strImei)},
        {"network", Network(identity)},
        {"signal", Known(identity.SignalText())},
        {"sim", SimState(identity.eSim)},
        {"own number", Known(identity.strOwnNumber)},
        {"inbox", Inbox(identity)},
    };
    for (const auto& record : records)
        m_context.Out() << record.first << ": " << record.second << "\n";
    // Everything it told is out; a modem off the network cannot send.
    if (!identity.bRegistered)
        return m_context.Failed(
            KxLinkString(KX_STR_MODEM).arg(modem.Device(), KxLinkString(KX_STR_MODEM_NO_NETWORK)));
    return CCliContext::kExitOk;
}
