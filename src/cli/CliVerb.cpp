/*
 * Shared helpers for the command-line verbs: option builders so a shared option reads the same in
 * every verb's --help, and checks run before a send. The checks parse a ranged integer, refuse
 * texts the GBK send mode cannot carry, open the modem with a PIN from a file or the keyring, and
 * hand the modem to a send flow. Each check returns false and writes an exit code from the
 * context's Usage or Failed through pExit, so a verb's Run can return it directly. UseModem calls
 * OpenModem, then sets the context's answers from --yes; Declined turns a refused send into an
 * exit code afterwards.
 */
#include "CliVerb.h"

#include "FieldEdit.h"
#include "Global.h"
#include "GsmCard.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "KxModemPin.h"
#include "KxProject.h"
#include "KxTextChars.h"
#include "SendFlow.h"
#include "SendModes.h"
#include "Settings.h"
#include "UncarriedText.h"

#include <QStringList>

#include <climits>

CCliVerb::~CCliVerb() = default;

// Each builder returns a fresh option; those given a third string take a value shown under that
// name, while LossyOption and YesOption are plain flags.
QCommandLineOption CCliVerb::ProjectOption()
{
    return {QStringLiteral("project"),
            QStringLiteral("The project file (default: default.gsmprj beside the tool, or in "
                           "~/.local/share/KX_GSM when the tool is installed)."),
            QStringLiteral("FILE")};
}

QCommandLineOption CCliVerb::CardOption()
{
    return {QStringLiteral("card"), QStringLiteral("The card, counted from 0."),
            QStringLiteral("N")};
}

QCommandLineOption CCliVerb::MessageOption(const QString& strDescription)
{
    return {QStringLiteral("message"), strDescription, QStringLiteral("M")};
}

QCommandLineOption CCliVerb::OutOption(const QString& strDescription)
{
    return {QStringLiteral("out"), strDescription, QStringLiteral("FILE")};
}

QCommandLineOption CCliVerb::PortOption()
{
    return {QStringLiteral("port"),
            QStringLiteral("A serial port to search, in the order given (default: the settings' "
                           "list)."),
            QStringLiteral("DEV")};
}

QCommandLineOption CCliVerb::LossyOption()
{
    return {QStringLiteral("lossy"),
            QStringLiteral("Go on when a text holds characters the card's send mode cannot carry "
                           "(they arrive as \"?\").")};
}

QCommandLineOption CCliVerb::ModemOption()
{
    return {QStringLiteral("modem"),
            QStringLiteral("The GSM modem's device (default: ModemDevice of the settings file)."),
            QStringLiteral("DEVICE")};
}

QCommandLineOption CCliVerb::PinFileOption()
{
    return {QStringLiteral("pin-file"),
            QStringLiteral("The SIM's PIN, on the first line of a file only its owner may read "
                           "(chmod 600); without it the desktop's keyring is asked."),
            QStringLiteral("FILE")};
}

QCommandLineOption CCliVerb::YesOption()
{
    return {QStringLiteral("yes"),
            QStringLiteral("Send the SMS that the send of SMS cards counts, without asking.")};
}

QCommandLineOption CCliVerb::TimeOption()
{
    return {QStringLiteral("time"),
            QStringLiteral("How long to wait for each reply, in milliseconds."),
            QStringLiteral("MS")};
}

// *pValue is written only after the text parses and lies in range. With nMin 0, nMax 3 and "--card
// 7", the usage text is "--card " + strTakes + ", not 7".
bool CCliVerb::IntOption(const QCommandLineParser& parser, const QString& strName, int nMin,
                         int nMax, const QString& strTakes, int* pValue, int* pExit)
{
    if (!parser.isSet(strName))
        return true;
    const QString strValue = parser.value(strName);
    int n = 0;
    if (!CFieldEdit::ParseInt(strValue, &n) || n < nMin || n > nMax)
    {
        *pExit =
            m_context.Usage(QStringLiteral("--%1 %2, not %3").arg(strName, strTakes, strValue));
        return false;
    }
    *pValue = n;
    return true;
}

bool CCliVerb::RefuseUncarried(const QCommandLineParser& parser, bool bAll, int* pExit)
{
    // --lossy skips the scan entirely, so CUncarriedText::Find is not called.
    if (parser.isSet(QStringLiteral("lossy")))
        return true;
    const QList<CUncarriedText::Message> found =
        CUncarriedText::Find(m_context.Project().GetCardList(), bAll);
    if (found.isEmpty())
        return true;
    // One line per message found; the reason and the three ways out are appended after a last
    // newline, and the whole text goes out as a single usage error.
    QStringList lines;
    for (const CUncarriedText::Message& m : found)
        lines.append(QStringLiteral("card %1 (%2) message %3 (%4): %5")
                         .arg(m.nCard)
                         .arg(m.strCard)
                         .arg(m.nMessage)
                         .arg(m.strMessage, KxDescribeChars(m.strChars)));
    *pExit = m_context.Usage(
        lines.join(u'\n') +
        QStringLiteral("\nthe card's send mode sends GBK, which lacks these characters: "
                       "they would arrive as \"?\"; change the text, choose a -U send mode "
                       "(sm=2 or 3), or give --lossy"));
    return false;
}

bool CCliVerb::OpenModem(const QCommandLineParser& parser, CKxModem* pModem, int* pExit)
{
    const KxModemSettings& modem = m_context.Settings().m_modem;
    // --modem overrides the settings' device; when both are empty this is a usage error, raised
    // before any PIN file is read.
    const QString strDevice = parser.isSet(QStringLiteral("modem"))
                                  ? parser.value(QStringLiteral("modem"))
                                  : modem.strDevice;
    if (strDevice.isEmpty())
    {
        *pExit = m_context.Usage(QStringLiteral("no modem given: name its device with --modem "
                                                "DEVICE, or as ModemDevice in the settings file"));
        return false;
    }
    // The tool has nobody to ask: the PIN file, or else the keyring.
    CKxModemPin pin;
    if (parser.isSet(QStringLiteral("pin-file")))
    {
        QString strWhy;
        if (!pin.UseFile(parser.value(QStringLiteral("pin-file")), &strWhy))
        {
            *pExit = m_context.Usage(strWhy);
            return false;
        }
    }
    // The country code is set before Open, and both come from the same settings block as the
    // connection.
    pModem->SetCountryCode(modem.strCountryCode);
    const bool bOpen = pModem->Open(strDevice, modem.strConnection, pin.Source(true));
    // Settle gets the modem's last error after every Open, whether it succeeded or not, before the
    // result is acted on.
    pin.Settle(pModem->LastError());
    if (!bOpen)
    {
        *pExit = m_context.Failed(CCliContext::OneLine(pModem->ErrorText()));
        return false;
    }
    return true;
}

bool CCliVerb::UseModem(const QCommandLineParser& parser, const QList<CGsmCard*>& cards,
                        CKxModem* pModem, CSendFlow* pFlow, int* pExit)
{
    QList<CGsmCard*> smsCards;
    // Only cards in kSmsSendMode need the modem; other cards of the send are ignored here.
    for (CGsmCard* pCard : cards)
        if (pCard->GetSendMode() == kSmsSendMode)
            smsCards.append(pCard);
    if (smsCards.isEmpty())
    {
        // Without SMS cards nothing is opened and true is returned, unless --modem was given for
        // nothing.
        if (!parser.isSet(QStringLiteral("modem")))
            return true;
        *pExit = m_context.Usage(QStringLiteral("--modem: no card sent here goes by SMS (set its "
                                                "send mode sm to 4, SMS mode)"));
        return false;
    }
    // Every SMS card is checked for a target number before the modem is opened, so a missing
    // number fails without touching the device.
    for (const CGsmCard* pCard : std::as_const(smsCards))
    {
        if (!pCard->HasDtuTarget())
        {
            *pExit = m_context.Usage(
                CCliContext::OneLine(KxLinkString(KX_STR_NO_DTU_NUMBER).arg(pCard->GetName())));
            return false;
        }
    }
    if (!OpenModem(parser, pModem, pExit))
        return false;
    // The settings hold seconds and the flow takes milliseconds: nTimeoutSec 5 gives 5000.
    pFlow->SetModem(pModem, m_context.Settings().m_modem.nTimeoutSec * 1000);
    const bool bYes = parser.isSet(QStringLiteral("yes"));
    // The callback prints each question on one line, adds " yes (--yes)" when the flag is set,
    // flushes at once and returns the flag, so without --yes every question is declined.
    m_context.SetAnswers(
        [this, bYes](const QString& strQuestion)
        {
            m_context.Out() << CCliContext::OneLine(strQuestion)
                            << (bYes ? QStringLiteral(" yes (--yes)") : QString()) << "\n";
            m_context.Out().flush();
            return bYes;
        });
    return true;
}

int CCliVerb::Declined(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("yes")))
        return CCliContext::kExitFailed;
    return m_context.Usage(QStringLiteral("nothing sent: give --yes to send these SMS"));
}

void CCliVerb::TakeProject(const QCommandLineParser& parser)
{
    // QCommandLineParser::value gives an empty string when --project is absent, so
    // SetProjectOption receives that empty string rather than being skipped.
    m_context.SetProjectOption(parser.value(QStringLiteral("project")));
}
