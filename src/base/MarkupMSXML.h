#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <pugixml.hpp>

#include <vector>

class CKxFileWriter;

// Element-by-element access to one XML document, as the project file and the
// language files need it. The position is three nodes: the parent level, the
// current element at that level and the current child under it. Searches only
// move forward, so a reader that asks for names in a fixed order finds the
// elements written in that order, and a failed search leaves the position
// where it was.
//
// Each instance is a short-lived local object holding one document.
class CMarkupMSXML
{
public:
    // Files larger than this are refused by LoadFile unless the caller gives
    // its own limit: every file is untrusted input and the whole document is
    // held in memory.
    static constexpr qint64 kDefaultMaxFileBytes = 64 * 1024 * 1024;

    CMarkupMSXML();
    virtual ~CMarkupMSXML();
    CMarkupMSXML(const CMarkupMSXML&) = delete;
    CMarkupMSXML& operator=(const CMarkupMSXML&) = delete;

    // Parses the file into the document and resets the position to the
    // document level. False on any error (missing, unreadable, too large,
    // malformed), with the reason and "\r\n" in m_strError and an empty
    // document.
    bool LoadFile(const QString& strPath, qint64 nMaxBytes = kDefaultMaxFileBytes);

    // Writes the document to the file through the program's file writer (a
    // temporary file in the same folder that is renamed into place), so the
    // previous file survives any failure. False on error, with the reason in
    // m_strError. The second form writes through a writer the caller set up.
    bool SaveFile(const QString& strPath);
    bool SaveFile(CKxFileWriter& writer);
    // The document as SaveFile writes it, in memory: the text can then be
    // written elsewhere (another thread, a recovery file) without the DOM.
    QByteArray SaveToBytes() const;

    // Searches the elements of the parent level after the current element
    // (from the first node of the level when there is none) for one named
    // strName (any element when empty). A match becomes the current element
    // and clears the current child; without a match nothing changes.
    bool FindNext(QStringView strName = {});

    // The same search among the children of the current element, after the
    // current child. At the document level without a current element the
    // document's first element is made current first.
    bool FindNextChild(QStringView strName = {});

    // The same searches for a name given in UTF-8, for a reader that asks
    // for the same few names some hundred thousand times.
    bool FindNext(const char* pszName);
    bool FindNextChild(const char* pszName);

    // The children named pszNames[0..nCount) of the current element, each
    // searched for after the one found before it, just as that many calls of
    // FindNextChild search, in one pass: a reader of many records of one
    // kind asks for their values this way. The last one found becomes the
    // current child. Returns how many were found; IsFound, GetFoundText and
    // GetFoundInt tell about the child found for the name at nIndex.
    int FindChildren(const char* const* pszNames, int nCount);
    bool IsFound(int nIndex) const;
    QString GetFoundText(int nIndex) const;
    int GetFoundInt(int nIndex) const;

    // One level down: the current element becomes the parent level and the
    // current child the current element. False without a current element.
    bool Enter();

    // One level up: the current element becomes the current child again.
    // False at the document level.
    bool Leave();

    // All text inside the current element (or the current child); empty when
    // there is none.
    QString GetText() const;
    QString GetChildText() const;

    // That text read as a number the forgiving way (KxStrToInt), without
    // making a QString of it: a project holds some two hundred thousand.
    int GetInt() const;
    int GetChildInt() const;

    // The attribute's value on the current element; empty when absent.
    QString GetAttr(QStringView strName) const;

    // Inserts a new element at the parent level directly after the current
    // element (last at the level when there is none) and makes it current. A
    // non-empty text becomes its only child text; an empty one leaves the
    // element without content.
    bool AppendElem(QStringView strName, const QString& strText = QString());
    bool AppendElem(QStringView strName, int nValue);
    // The same with the name in UTF-8, for a writer of many records.
    bool AppendElem(const char* pszName, const QString& strText = QString());
    bool AppendElem(const char* pszName, int nValue);

    // Sets the attribute on the current element to the decimal text of
    // nValue. False without a current element.
    bool SetAttr(QStringView strName, int nValue);

    // Splits strText at its first blank, tab, CR or LF into target and data,
    // and inserts a processing instruction made of them before the current
    // node (first in an empty level); it becomes the current node.
    bool AddDeclaration(const QString& strText);

    QString m_strError; // reason of the last failed load or save
    // What kind of failure the last LoadFile had, for a caller that words
    // it for the user (m_strError holds the system's or the parser's words).
    enum LoadError
    {
        NoError,
        CannotRead, // opening or reading the file failed
        TooLarge,
        Empty,
        OutOfMemory,
        NotXml // the parser refused it
    };
    LoadError m_eLoadError = NoError;

private:
    static QString TextOf(const pugi::xml_node& node);
    static int NumberOf(const pugi::xml_node& node);
    static pugi::xml_node FindElement(pugi::xml_node node, const char* pszName);
    pugi::xml_node InsertElem(const char* pszName);

    pugi::xml_document m_doc;
    pugi::xml_node m_parent;             // the level being searched; the document itself at the top
    pugi::xml_node m_cur;                // current element at that level
    pugi::xml_node m_child;              // current child under the current element
    QString m_strNamespace;              // always empty: elements are created without one
    QByteArray m_utf8;                   // the text being stored, reused from element to element
    std::vector<pugi::xml_node> m_found; // what FindChildren found, by name
    std::vector<bool> m_isFound;         // and which names it found
};
