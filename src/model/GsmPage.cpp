/*
 * Makes the messages a card shows and turns each one into the command texts sent to the card. A
 * message starts with defaults and a name counted from its card, and is labelled by UpdateCaption.
 * RefreshCommands asks the card for the first ID, empties the old list and calls BuildCommands.
 * BuildCommands puts the command head, a three-digit ID and the eight AttributeCode characters
 * before the text, or before the time format of a clock.
 */
#include "GsmPage.h"

#include "CardCommands.h"
#include "Global.h"
#include "GsmCard.h"
#include "KxStr.h"
#include "KxTextCut.h"
#include "Vocabulary.h"

#include <charconv>

namespace
{
QString DefaultTimeFormat()
{
    return QStringLiteral("%H:%m:%S"); // in place, no copy for each message
}

// A character n places after base. The sum is done without sign, so a
// value from a damaged file (up to INT_MAX) wraps instead of overflowing.
QChar Offset(char16_t base, int n)
{
    return QChar(char16_t(unsigned(base) + unsigned(n)));
}
} // namespace

CGsmPage::CGsmPage(CGsmCard* pCard)
    : m_pCard(pCard), m_strTimeFormat(DefaultTimeFormat()), m_strContent(CKxStr(42037).GetText())
{
    m_strName = NewName(pCard);
}

QString CGsmPage::NewName(const CGsmCard* pCard)
{
    // Every message made, each one loaded too, is named first: the number is
    // put straight behind the prefix, one allocation for the whole name.
    QString strName = CKxStr(42036).GetText();
    char szNumber[16];
    // Sixteen characters hold any int. With a null card the number is 1; with three messages on
    // the card it is 4.
    const std::to_chars_result end = std::to_chars(szNumber, szNumber + sizeof(szNumber),
                                                   (pCard ? pCard->GetPageCount() : 0) + 1);
    strName += QLatin1StringView(szNumber, end.ptr - szNumber);
    return strName;
}

std::unique_ptr<CGsmPage> CGsmPage::CloneInto(CGsmCard* pCard) const
{
    // The constructor's counted name is then replaced by this message's name, and the copy's
    // command list stays empty until it is rebuilt.
    auto pCopy = std::make_unique<CGsmPage>(pCard);
    pCopy->m_nType = m_nType;
    pCopy->m_nEffect = m_nEffect;
    pCopy->m_nSpeed = m_nSpeed;
    pCopy->m_nStay = m_nStay;
    pCopy->m_nColor = m_nColor;
    pCopy->m_nZone = m_nZone;
    pCopy->m_nFont = m_nFont;
    pCopy->m_nBorder = m_nBorder;
    pCopy->m_strTimeFormat = m_strTimeFormat;
    pCopy->m_strContent = m_strContent;
    pCopy->m_strName = m_strName;
    pCopy->m_strCaption = m_strCaption;
    pCopy->m_bChecked = m_bChecked;
    return pCopy;
}

CKxProject* CGsmPage::GetProject() const
{
    return m_pCard ? m_pCard->GetProject() : nullptr;
}

CGsmPage::~CGsmPage()
{
    FreeCommands();
}

void CGsmPage::UpdateCaption()
{
    // With name X, content HelloWorld gives X(HelloW...) and content Hi gives X(Hi); empty content
    // clears the caption.
    if (m_strContent.isEmpty())
        SetCaption(QString());
    else if (m_strContent.size() > 6)
        SetCaption(m_strName + u'(' + m_strContent.left(6) + QStringLiteral("...)"));
    else
        SetCaption(m_strName + u'(' + m_strContent + u')');
}

const QStringList& CGsmPage::RefreshCommands(bool bRebuild)
{
    if (bRebuild)
    {
        // The ID is taken before the list is emptied. When it is above kMaxFirstId, BuildCommands
        // refuses and the list stays empty.
        const int nId = m_pCard ? m_pCard->CountCommandsBefore(this) : 0;
        FreeCommands();
        BuildCommands(&m_lstCommands, nId);
    }
    return m_lstCommands;
}

void CGsmPage::FreeCommands()
{
    m_lstCommands.clear();
}

QChar CGsmPage::Code36(int nValue)
{
    // For example, 7 gives '7', 12 gives 'c' and 40 gives 'E'. A negative value takes this branch
    // and wraps through Offset.
    if (nValue < 10)
        return Offset(u'0', nValue);
    if (nValue < 36)
        return Offset(u'a', nValue - 10);
    return Offset(u'A', nValue - 36);
}

QString CGsmPage::AttributeCode() const
{
    // With the defaults the code is 02101000: type 0, effect 2, speed 1, stay 0, color 0 written
    // as '1', then zone, font and border 0.
    QString code;
    code += m_nType == 1 ? QChar(u'A') : m_nType == 2 ? QChar(u'B') : QChar(u'0');
    code += Code36(m_nEffect);
    code += m_nSpeed < 10 ? Offset(u'0', m_nSpeed) : Offset(u'a', m_nSpeed - 10);
    code += m_nStay < 10 ? Offset(u'0', m_nStay) : Offset(u'A', m_nStay - 10);
    code += Offset(u'1', m_nColor);
    code += Offset(u'0', m_nZone);
    code += Offset(u'0', m_nFont);
    code += Code36(m_nBorder);
    return code;
}

bool CGsmPage::BuildCommands(QStringList* pList, int nId) const
{
    if (!pList || nId < 0 || nId > kMaxFirstId)
        return false;

    const QString head = KxCommandHead(CMD_MESSAGE);
    const QString attributes = AttributeCode();
    // The ID is zero-padded to three digits, so 7 becomes 007.
    auto prefix = [&](int id) { return head + QString::asprintf("%03d", id) + attributes; };

    if (m_nType == 0)
    {
        const qsizetype nLength = m_strContent.size();
        for (qsizetype nPos = 0; nPos < nLength;)
        {
            const QString strPrefix = prefix(nId++);
            // Each piece gets its own ID and takes at most the room left after its prefix, as
            // KxWholeCharsLength measures it. Empty content appends nothing and still returns
            // true.
            const qsizetype nPiece = KxWholeCharsLength(QStringView(m_strContent).mid(nPos),
                                                        kMaxCommandLength - strPrefix.size());
            pList->append(strPrefix + m_strContent.mid(nPos, nPiece));
            nPos += nPiece;
        }
    }
    else if (m_nType == 1)
    {
        pList->append(prefix(nId));
    }
    else
    {
        const QString strPrefix = prefix(nId);
        // A format too long to fit after the prefix is replaced by the default one.
        const QString format = m_strTimeFormat.size() > kMaxCommandLength - strPrefix.size()
                                   ? DefaultTimeFormat()
                                   : m_strTimeFormat;
        pList->append(strPrefix + format);
    }
    return true;
}
