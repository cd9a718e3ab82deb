#pragma once

// Reads a QR sheet back the way a phone would: with a real reader (zbarimg),
// each PDF page first made a picture (pdftoppm). No code of ours decodes.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// Why the sheet cannot be read here (a reader not installed); empty when it
// can.
inline QString KxTestQrReadersMissing()
{
    for (const char* pszTool : {"zbarimg", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(pszTool)).isEmpty())
            return QStringLiteral("%1 is not installed (zbar-tools, poppler-utils)")
                .arg(QString::fromLatin1(pszTool));
    return QString();
}

// What zbarimg reads in a picture: one entry a code, in its own order.
inline QStringList KxTestZbar(const QString& strPng)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("-q"), strPng});
    if (!p.waitForFinished(60000))
        return {};
    QStringList codes;
    const QString strOut = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& strLine : strOut.split(u'\n', Qt::SkipEmptyParts))
        codes.append(strLine.startsWith(QLatin1String("QR-Code:")) ? strLine.mid(8)
                                                                   : QStringLiteral("?") + strLine);
    return codes;
}

// The codes of one picture top to bottom. The reader gives no order, so the
// code column (the left third) is cut into bands at the white between
// codes and each band is read alone; a band that reads as anything but one
// code shows as such in the list.
inline QStringList KxTestQrCodesOfPicture(const QString& strPng)
{
    const QImage page = QImage(strPng).convertToFormat(QImage::Format_Grayscale8);
    const int nColumn = page.width() / 3;
    const auto inked = [&](int y)
    {
        const uchar* pLine = page.constScanLine(y);
        for (int x = 0; x < nColumn; ++x)
            if (pLine[x] < 128)
                return true;
        return false;
    };
    QTemporaryDir dir;
    QStringList codes;
    for (int y = 0; y < page.height();)
    {
        if (!inked(y))
        {
            ++y;
            continue;
        }
        // A band ends at white some 2 mm high: a code's own light rows are
        // thinner than that.
        const int nGap = page.width() / 100;
        int nEnd = y + 1;
        for (int nWhite = 0; nEnd < page.height() && nWhite < nGap; ++nEnd)
            nWhite = inked(nEnd) ? 0 : nWhite + 1;
        // The band with a white border as wide as its height, as a reader
        // wants around a code.
        const int nBorder = qMax(16, (nEnd - y) / 8);
        QImage band(nColumn + 2 * nBorder, nEnd - y + 2 * nBorder, QImage::Format_Grayscale8);
        band.fill(Qt::white);
        for (int r = y; r < nEnd; ++r)
            memcpy(band.scanLine(r - y + nBorder) + nBorder, page.constScanLine(r), nColumn);
        const QString strBand = dir.filePath(QStringLiteral("band.png"));
        band.save(strBand);
        const QStringList read = KxTestZbar(strBand);
        codes.append(read.size() == 1 ? read.first()
                                      : QStringLiteral("<%1 codes in a band>").arg(read.size()));
        y = nEnd;
    }
    return codes;
}

// The codes of a sheet, a list a page: a PNG is one page.
inline QList<QStringList> KxTestQrCodes(const QString& strSheet)
{
    if (!strSheet.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return {KxTestQrCodesOfPicture(strSheet)};
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
             QStringLiteral("-png"), strSheet, dir.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QList<QStringList> pages;
    // pdftoppm numbers the pages with as many digits as the last needs, so
    // the names sort in page order.
    const QStringList files =
        QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString& strFile : files)
        pages.append(KxTestQrCodesOfPicture(dir.filePath(strFile)));
    return pages;
}
