#include "ProjectFileKind.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace
{
// Enough for a declaration, a few comments and the document element's tag.
const qint64 kSniffBytes = 4096;

const QLatin1String kRootTag("<project");

QString DecodeHead(const QByteArray& head)
{
    const auto b = [&head](int i) { return i < head.size() ? uchar(head[i]) : 0x100; };
    // UTF-16 as pugixml takes it: a byte order mark, or a '<' beside a zero.
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0))
        encoding = QStringConverter::Utf16LE;
    else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<'))
        encoding = QStringConverter::Utf16BE;
    QStringDecoder decode(encoding, QStringDecoder::Flag::Stateless);
    QString strText = decode(head);
    if (strText.startsWith(QChar(0xFEFF)))
        strText.remove(0, 1);
    return strText;
}

// Skips blanks, the XML declaration and comments; false when one of them
// does not end within the text read.
bool SkipProlog(const QString& strText, qsizetype* pPos)
{
    qsizetype n = *pPos;
    for (;;)
    {
        while (n < strText.size() && strText[n].isSpace())
            ++n;
        QLatin1String end;
        if (strText.mid(n, 5) == QLatin1String("<?xml"))
            end = QLatin1String("?>");
        else if (strText.mid(n, 4) == QLatin1String("<!--"))
            end = QLatin1String("-->");
        else
            break;
        const qsizetype nEnd = strText.indexOf(end, n);
        if (nEnd < 0)
            return false;
        n = nEnd + end.size();
    }
    *pPos = n;
    return true;
}

bool StartsAsProject(const QString& strText)
{
    qsizetype n = 0;
    if (!SkipProlog(strText, &n))
        return false;
    const QString strRest = strText.mid(n);
    // Cut off within the tag itself.
    if (!strRest.isEmpty() && strRest.size() < kRootTag.size())
        return QString(kRootTag).startsWith(strRest);
    if (!strRest.startsWith(kRootTag))
        return false;
    const QString strTag = strRest.mid(kRootTag.size()).section(u'>', 0, 0);
    if (!strTag.isEmpty() && !strTag[0].isSpace() && strTag[0] != u'/')
        return false; // "<projects>", "<project-x>"
    // Another program's "project" document (a build file) carries other
    // attributes or a namespace; ours carries "ver" at most.
    static const QRegularExpression attribute(QStringLiteral("([^\\s=/]+)\\s*="));
    for (auto it = attribute.globalMatch(strTag); it.hasNext();)
    {
        if (it.next().captured(1) != QLatin1String("ver"))
            return false;
    }
    return true;
}
} // namespace

KxProjectFileKind ExamineProjectFile(const QString& strPath)
{
    const QFileInfo info(strPath);
    if (!info.exists())
        return KxProjectFileKind::Missing;
    if (!info.isFile())
        return KxProjectFileKind::NotAFile;
    if (info.suffix().compare(QLatin1String("gsmprj"), Qt::CaseInsensitive) == 0)
        return KxProjectFileKind::Project;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return KxProjectFileKind::NotAProject;
    return StartsAsProject(DecodeHead(file.read(kSniffBytes))) ? KxProjectFileKind::Project
                                                               : KxProjectFileKind::NotAProject;
}

QString NotAProjectReason(const QString& strPath, KxProjectFileKind kind)
{
    switch (kind)
    {
    case KxProjectFileKind::NotAFile:
        return QFileInfo(strPath).isDir() ? QStringLiteral("it is a folder")
                                          : QStringLiteral("it is not a regular file");
    case KxProjectFileKind::NotAProject:
        return QStringLiteral("it is not a project file");
    default:
        return QString();
    }
}
