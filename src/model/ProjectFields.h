#pragma once

#include <QList>
#include <QString>

class CDivObj;
class CGsmCard;
class CGsmPage;

// One stored value of a card, a zone or a message: its element name in the
// project file and how it is read from and written to the record. A value is
// either a text or an integer.
template <typename T> struct KxField
{
    const char16_t* pszName;
    QString (*getText)(const T&);
    void (*setText)(T&, const QString&);
    int (*getInt)(const T&);
    void (*setInt)(T&, int);
    // Written only when not 0: a value added later that older readers need
    // not see on every record.
    bool bOmitZero = false;

    bool IsText() const { return getText != nullptr; }
    bool Omitted(const T& record) const { return bOmitZero && getInt && getInt(record) == 0; }
    QString Name() const { return QString::fromUtf16(pszName); }
};

// The values of cards, zones and messages in the order the project file
// holds them. The file's reader and writer, and every tool that edits a
// project by field name, go through these tables, so a field added here is
// saved, loaded, shown and editable at once.
class CProjectFields
{
public:
    static const QList<KxField<CGsmCard>>& Card();
    static const QList<KxField<CDivObj>>& Zone();
    static const QList<KxField<CGsmPage>>& Page();

    // The field of that element name, or null.
    template <typename T>
    static const KxField<T>* Find(const QList<KxField<T>>& fields, const QString& strName)
    {
        for (const KxField<T>& f : fields)
        {
            if (strName == QStringView(f.pszName))
                return &f;
        }
        return nullptr;
    }
};
