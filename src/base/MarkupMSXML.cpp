#include "MarkupMSXML.h"

#include "KxFileWriter.h"
#include "KxNumber.h"
#include "KxTextChars.h"

#include <QFile>

#include <charconv>

namespace
{
// Text is kept as it stands: a whitespace-only value survives when it is the
// element's only content (a name of blanks), while the indentation between
// elements is dropped; line ends inside values are not rewritten, so a text
// with CR LF comes back as it was saved.
const unsigned int kParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// The declaration is written by AddDeclaration as a node of its own, so the
// library must not add a second one.
const unsigned int kSaveOptions = pugi::format_indent | pugi::format_no_declaration;

QString WithLineEnd(const QString& strText)
{
    return strText + QStringLiteral("\r\n");
}

// Streams the document into the file being written and remembers a short
// write. The library hands over its text a couple of kilobytes at a time;
// they are gathered into larger writes, as a large project would otherwise
// take thousands of calls into the system. Flush() passes on the rest.
class CDeviceWriter : public pugi::xml_writer
{
public:
    explicit CDeviceWriter(QIODevice* pDevice) : m_pDevice(pDevice) { m_buffer.reserve(kChunk); }
    void write(const void* pData, size_t nSize) override
    {
        if (m_buffer.size() + qsizetype(nSize) > kChunk)
            Flush();
        if (qsizetype(nSize) >= kChunk)
            Pass(static_cast<const char*>(pData), qint64(nSize));
        else
            m_buffer.append(static_cast<const char*>(pData), qsizetype(nSize));
    }
    void Flush()
    {
        Pass(m_buffer.constData(), m_buffer.size());
        m_buffer.resize(0);
    }
    bool Failed() const { return m_bFailed; }

private:
    static constexpr qsizetype kChunk = 64 * 1024;

    void Pass(const char* pData, qint64 nSize)
    {
        if (m_bFailed || nSize == 0)
            return;
        if (m_pDevice->write(pData, nSize) != nSize)
            m_bFailed = true;
    }

    QIODevice* m_pDevice;
    QByteArray m_buffer;
    bool m_bFailed = false;
};

// A name as the library holds it (UTF-8). Element names are short and plain,
// so they skip the general conversion and the heap.
class CUtf8Name
{
public:
    explicit CUtf8Name(QStringView strName)
    {
        qsizetype i = 0;
        for (; i < strName.size() && i < qsizetype(sizeof(m_szName)) - 1; ++i)
        {
            if (strName[i].unicode() >= 0x80)
                break;
            m_szName[i] = char(strName[i].unicode());
        }
        if (i == strName.size())
            m_szName[i] = '\0';
        else
            m_heap = strName.toUtf8();
    }
    const char* Get() const { return m_heap.isNull() ? m_szName : m_heap.constData(); }

private:
    char m_szName[64];
    QByteArray m_heap;
};

// Collects the document's text in memory.
class CBytesWriter : public pugi::xml_writer
{
public:
    void write(const void* pData, size_t nSize) override
    {
        m_bytes.append(static_cast<const char*>(pData), qsizetype(nSize));
    }
    QByteArray m_bytes;
};

} // namespace

CMarkupMSXML::CMarkupMSXML() : m_parent(m_doc) {}

CMarkupMSXML::~CMarkupMSXML() = default;

bool CMarkupMSXML::LoadFile(const QString& strPath, qint64 nMaxBytes)
{
    m_doc.reset();
    m_parent = m_doc;
    m_cur = pugi::xml_node();
    m_child = pugi::xml_node();
    m_strError.clear();
    m_eLoadError = NoError;

    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
    {
        m_eLoadError = CannotRead;
        m_strError = WithLineEnd(file.errorString());
        return false;
    }
    const qint64 nSize = file.size();
    if (nSize > nMaxBytes)
    {
        m_eLoadError = TooLarge;
        m_strError = WithLineEnd(QStringLiteral("The file is too large (%1 bytes, at most %2).")
                                     .arg(nSize)
                                     .arg(nMaxBytes));
        return false;
    }
    if (nSize == 0)
    {
        m_eLoadError = Empty;
        m_strError = WithLineEnd(QStringLiteral("The file is empty."));
        return false;
    }

    // The document takes the buffer over and parses it in place, so a large
    // project is held once, not twice.
    void* pBuffer = pugi::get_memory_allocation_function()(size_t(nSize));
    if (!pBuffer)
    {
        m_eLoadError = OutOfMemory;
        m_strError = WithLineEnd(QStringLiteral("Out of memory."));
        return false;
    }
    if (file.read(static_cast<char*>(pBuffer), nSize) != nSize)
    {
        pugi::get_memory_deallocation_function()(pBuffer);
        m_eLoadError = CannotRead;
        m_strError = WithLineEnd(file.errorString());
        return false;
    }

    const pugi::xml_parse_result result =
        m_doc.load_buffer_inplace_own(pBuffer, size_t(nSize), kParseOptions, pugi::encoding_auto);
    if (!result)
    {
        m_doc.reset();
        m_parent = m_doc;
        m_eLoadError = NotXml;
        m_strError = WithLineEnd(QStringLiteral("%1 (at byte %2)")
                                     .arg(QString::fromUtf8(result.description()))
                                     .arg(qint64(result.offset)));
        return false;
    }
    return true;
}

bool CMarkupMSXML::SaveFile(const QString& strPath)
{
    CKxFileWriter writer(strPath);
    return SaveFile(writer);
}

bool CMarkupMSXML::SaveFile(CKxFileWriter& writer)
{
    m_strError.clear();
    const bool bSaved = writer.Write(
        [this](QIODevice& device, QString*)
        {
            CDeviceWriter out(&device);
            m_doc.save(out, "  ", kSaveOptions, pugi::encoding_utf8);
            out.Flush();
            return !out.Failed();
        });
    if (!bSaved)
        m_strError = writer.Reason();
    return bSaved;
}

QByteArray CMarkupMSXML::SaveToBytes() const
{
    CBytesWriter writer;
    m_doc.save(writer, "  ", kSaveOptions, pugi::encoding_utf8);
    return std::move(writer.m_bytes);
}

// The first element from node on (node included) whose name is pszName
// (UTF-8), or any element when pszName is null or empty.
pugi::xml_node CMarkupMSXML::FindElement(pugi::xml_node node, const char* pszName)
{
    for (;; node = node.next_sibling())
    {
        const pugi::xml_node_type type = node.type(); // node_null past the last one
        if (type == pugi::node_null)
            return node;
        if (type != pugi::node_element)
            continue;
        if (!pszName || !*pszName)
            return node;
        // Names are a few letters: compared here, not by a library call.
        const char* psz = node.name();
        const char* pszWanted = pszName;
        while (*psz && *psz == *pszWanted)
        {
            ++psz;
            ++pszWanted;
        }
        if (*psz == *pszWanted)
            return node;
    }
}

bool CMarkupMSXML::FindNext(QStringView strName)
{
    return FindNext(CUtf8Name(strName).Get());
}

bool CMarkupMSXML::FindNext(const char* pszName)
{
    const pugi::xml_node node =
        FindElement(m_cur ? m_cur.next_sibling() : m_parent.first_child(), pszName);
    if (!node)
        return false;
    m_cur = node;
    m_child = pugi::xml_node();
    return true;
}

bool CMarkupMSXML::FindNextChild(QStringView strName)
{
    return FindNextChild(CUtf8Name(strName).Get());
}

bool CMarkupMSXML::FindNextChild(const char* pszName)
{
    if (!m_cur && m_parent == m_doc)
        m_cur = m_doc.document_element();
    if (!m_cur || m_cur.type() != pugi::node_element)
        return false;
    const pugi::xml_node node =
        FindElement(m_child ? m_child.next_sibling() : m_cur.first_child(), pszName);
    if (!node)
        return false;
    m_child = node;
    return true;
}

int CMarkupMSXML::FindChildren(const char* const* pszNames, int nCount)
{
    m_found.assign(size_t(qMax(0, nCount)), pugi::xml_node());
    m_isFound.assign(m_found.size(), false);
    if (!m_cur && m_parent == m_doc)
        m_cur = m_doc.document_element();
    if (!m_cur || m_cur.type() != pugi::node_element)
        return 0;
    int nFound = 0;
    pugi::xml_node from = m_child ? m_child.next_sibling() : m_cur.first_child();
    for (int i = 0; i < nCount; ++i)
    {
        // A name not found leaves the position: the next one is searched
        // for from the same place.
        const pugi::xml_node node = FindElement(from, pszNames[i]);
        if (node.type() == pugi::node_null)
            continue;
        m_found[size_t(i)] = node;
        m_isFound[size_t(i)] = true;
        m_child = node;
        from = node.next_sibling();
        ++nFound;
    }
    return nFound;
}

bool CMarkupMSXML::IsFound(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_isFound.size() && m_isFound[size_t(nIndex)];
}

// A name not found has an empty node, whose text is empty and reads as 0.
QString CMarkupMSXML::GetFoundText(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_found.size() ? TextOf(m_found[size_t(nIndex)])
                                                          : QString();
}

int CMarkupMSXML::GetFoundInt(int nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_found.size() ? NumberOf(m_found[size_t(nIndex)]) : 0;
}

bool CMarkupMSXML::Enter()
{
    if (!m_cur || m_cur.type() != pugi::node_element)
        return false;
    m_parent = m_cur;
    m_cur = m_child;
    m_child = pugi::xml_node();
    return true;
}

bool CMarkupMSXML::Leave()
{
    if (m_parent == m_doc || !m_parent)
        return false;
    m_child = m_cur;
    m_cur = m_parent;
    m_parent = m_parent.parent();
    return true;
}

QString CMarkupMSXML::TextOf(const pugi::xml_node& node)
{
    if (!node)
        return QString();
    const pugi::xml_node first = node.first_child();
    const pugi::xml_node_type type = first.type();
    if ((type == pugi::node_pcdata || type == pugi::node_cdata) && !first.next_sibling())
        return QString::fromUtf8(first.value()); // the usual case: one text, nothing else
    // Walk the subtree without recursion: a deeply nested file must not be
    // able to exhaust the stack.
    QByteArray text;
    pugi::xml_node cur = node.first_child();
    while (cur)
    {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata)
            text += cur.value();
        if (cur.first_child())
        {
            cur = cur.first_child();
            continue;
        }
        while (cur && cur != node && !cur.next_sibling())
            cur = cur.parent();
        if (!cur || cur == node)
            break;
        cur = cur.next_sibling();
    }
    return QString::fromUtf8(text);
}

int CMarkupMSXML::NumberOf(const pugi::xml_node& node)
{
    const pugi::xml_node first = node.first_child();
    const pugi::xml_node_type type = first.type();
    if ((type == pugi::node_pcdata || type == pugi::node_cdata) && !first.next_sibling())
        return KxUtf8ToInt(first.value()); // the usual case, as in TextOf
    return KxStrToInt(TextOf(node));
}

QString CMarkupMSXML::GetText() const
{
    return TextOf(m_cur);
}

QString CMarkupMSXML::GetChildText() const
{
    return TextOf(m_child);
}

int CMarkupMSXML::GetInt() const
{
    return NumberOf(m_cur);
}

int CMarkupMSXML::GetChildInt() const
{
    return NumberOf(m_child);
}

QString CMarkupMSXML::GetAttr(QStringView strName) const
{
    if (!m_cur)
        return QString();
    const pugi::xml_attribute attr = m_cur.attribute(strName.toUtf8().constData());
    if (!attr)
        return QString();
    return QString::fromUtf8(attr.value());
}

pugi::xml_node CMarkupMSXML::InsertElem(const char* pszName)
{
    if (!m_parent || !pszName || !*pszName)
        return pugi::xml_node();
    pugi::xml_node elem = m_cur ? m_parent.insert_child_after(pugi::node_element, m_cur)
                                : m_parent.append_child(pugi::node_element);
    if (!elem)
        return elem;
    elem.set_name(pszName);
    m_cur = elem;
    m_child = pugi::xml_node();
    return elem;
}

bool CMarkupMSXML::AppendElem(QStringView strName, const QString& strText)
{
    return AppendElem(CUtf8Name(strName).Get(), strText);
}

bool CMarkupMSXML::AppendElem(QStringView strName, int nValue)
{
    return AppendElem(CUtf8Name(strName).Get(), nValue);
}

bool CMarkupMSXML::AppendElem(const char* pszName, const QString& strText)
{
    pugi::xml_node elem = InsertElem(pszName);
    if (!elem)
        return false;
    // The document stays XML 1.0 whatever the caller hands over: a control
    // character would be written as "&#1;", which no other reader takes.
    m_utf8.resize(0); // keeps its room for the next text
    KxAppendKeptUtf8(strText, &m_utf8);
    if (!m_utf8.isEmpty())
        elem.append_child(pugi::node_pcdata).set_value(m_utf8.constData(), size_t(m_utf8.size()));
    return true;
}

bool CMarkupMSXML::AppendElem(const char* pszName, int nValue)
{
    pugi::xml_node elem = InsertElem(pszName);
    if (!elem)
        return false;
    // Decimal text, as "%d" writes it.
    char szValue[16];
    const std::to_chars_result end = std::to_chars(szValue, szValue + sizeof(szValue), nValue);
    return elem.append_child(pugi::node_pcdata).set_value(szValue, size_t(end.ptr - szValue));
}

bool CMarkupMSXML::SetAttr(QStringView strName, int nValue)
{
    if (!m_cur || m_cur.type() != pugi::node_element || strName.isEmpty())
        return false;
    const QByteArray name = strName.toUtf8();
    pugi::xml_attribute attr = m_cur.attribute(name.constData());
    if (!attr)
        attr = m_cur.append_attribute(name.constData());
    return attr.set_value(nValue);
}

bool CMarkupMSXML::AddDeclaration(const QString& strText)
{
    if (!m_parent)
        return false;
    qsizetype nSplit = 0;
    while (nSplit < strText.size() && strText[nSplit] != u' ' && strText[nSplit] != u'\t' &&
           strText[nSplit] != u'\r' && strText[nSplit] != u'\n')
        ++nSplit;
    const QString strTarget = strText.left(nSplit);
    const QString strData = strText.mid(nSplit + 1);
    if (strTarget.isEmpty())
        return false;

    pugi::xml_node pi = m_cur ? m_parent.insert_child_before(pugi::node_pi, m_cur)
                              : m_parent.prepend_child(pugi::node_pi);
    if (!pi)
        return false;
    pi.set_name(strTarget.toUtf8().constData());
    pi.set_value(strData.toUtf8().constData());
    m_cur = pi;
    m_child = pugi::xml_node();
    return true;
}
