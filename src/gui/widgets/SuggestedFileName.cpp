#include "SuggestedFileName.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// A name from the project (a card's name may hold anything) made fit for a
// file name on every system the file may travel to.
QString FileNamePart(const QString& strText)
{
    QString s = strText.trimmed();
    for (QChar& c : s)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    // A name of dots alone would name a folder.
    if (!s.isEmpty() && s.count(u'.') == s.size())
        s.fill(u'_');
    return s.left(60);
}
} // namespace

QString KxSuggestedFileName(const QString& strProjectPath, const QString& strCard,
                            const QDateTime& when, const QString& strSuffix)
{
    const QFileInfo project(strProjectPath);
    QStringList parts;
    for (const QString& strPart :
         {strProjectPath.isEmpty() ? QString() : project.completeBaseName(), strCard})
    {
        const QString s = FileNamePart(strPart);
        if (!s.isEmpty())
            parts << s;
    }
    if (when.isValid())
        parts << when.toString(QStringLiteral("yyyyMMdd-HHmm"));
    const QString strName = parts.join(u'-') + u'.' + strSuffix;
    return strProjectPath.isEmpty() ? strName : project.dir().filePath(strName);
}
