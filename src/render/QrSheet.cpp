#include "QrSheet.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>

#include <qrencode.h>

#include <cmath>
#include <memory>

namespace
{
// Medium error correction: a code still reads with a fold or a smudge
// across it, and a long command still fits.
const QRecLevel kLevel = QR_ECLEVEL_M;
// The ECI number of UTF-8.
const unsigned int kEciUtf8 = 26;
// The white border a reader needs around a code, in modules.
const int kQuietModules = 4;

// The sheet's measures, in millimetres.
const double kPageWidthMm = 210.0;
const double kPageHeightMm = 297.0;
const double kMarginMm = 12.0;
const double kCodeMm = 48.0;
const double kColumnGapMm = 6.0;
const double kRowGapMm = 5.0;
const double kFooterMm = 6.0;

// A PNG holds the rows one under another at this resolution; a picture
// taller than kMaxPictureHeight pixels (some 4 m of paper) is refused
// rather than allocated, and a PDF takes that many codes page by page.
const int kPictureDpi = 200;
const int kMaxPictureHeight = 30000;

double Px(double dMm, const QPaintDevice& device)
{
    return dMm * device.logicalDpiY() / 25.4;
}

QFont LabelFont(double dPoints, bool bBold)
{
    QFont font;
    font.setPointSizeF(dPoints);
    font.setBold(bBold);
    return font;
}

const int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

// The code of a UTF-8 text: in byte mode, behind the mark that says the
// bytes are UTF-8. A reader without the mark guesses, and some take
// Chinese for a Japanese code page. Null when the text does not fit.
QRcode* EncodeUtf8(const QByteArray& bytes)
{
    const std::unique_ptr<QRinput, decltype(&QRinput_free)> pInput(QRinput_new2(0, kLevel),
                                                                   &QRinput_free);
    if (!pInput || QRinput_appendECIheader(pInput.get(), kEciUtf8) != 0 ||
        QRinput_append(pInput.get(), QR_MODE_8, int(bytes.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData())) != 0)
        return nullptr;
    return QRcode_encodeInput(pInput.get());
}

// A picture of the sheet's width and resolution; one pixel tall, the rows
// are measured on it before the real one is made.
QImage Picture(int nHeight = 1)
{
    const int nDotsPerMeter = int(std::lround(kPictureDpi / 0.0254));
    QImage image(int(std::lround(kPageWidthMm / 25.4 * kPictureDpi)), nHeight,
                 QImage::Format_Grayscale8);
    image.setDotsPerMeterX(nDotsPerMeter);
    image.setDotsPerMeterY(nDotsPerMeter);
    return image;
}
} // namespace

// Version 40 at medium correction, in byte mode behind the UTF-8 mark.
const int CQrSheet::kMaxBytes = 2330;

struct CQrSheet::CCode
{
    int nWidth = 0;
    QByteArray dark; // nWidth x nWidth, row by row: 1 for a dark module
};

struct CQrSheet::CRow
{
    int nCode = 0;
    QString strTitle;
    QString strNumber;
    QString strText;
    double dHeight = 0; // the row in the device's pixels, its gap included
};

CQrSheet::CQrSheet(const QList<CExportCommand>& commands) : m_commands(commands)
{
    for (int i = 0; i < m_commands.size(); ++i)
    {
        const CExportCommand& command = m_commands[i];
        if (command.targets.isEmpty())
        {
            m_texts.append(command.strText);
            m_commandOf.append(i);
            m_numberOf.append(QString());
        }
        for (const QString& strNumber : command.targets)
        {
            m_texts.append(QStringLiteral("SMSTO:%1:%2").arg(strNumber, command.strText));
            m_commandOf.append(i);
            m_numberOf.append(strNumber);
        }
    }
}

CQrSheet::~CQrSheet() = default;

std::optional<CQrSheet::Format> CQrSheet::FormatOf(const QString& strPath)
{
    const QString strSuffix = QFileInfo(strPath).suffix().toLower();
    if (strSuffix == QLatin1String("pdf"))
        return Format::Pdf;
    if (strSuffix == QLatin1String("png"))
        return Format::Png;
    return std::nullopt;
}

bool CQrSheet::Encode(Format format)
{
    m_codes.clear();
    m_failure = CFailure();
    m_format = format;
    static const QRegularExpression s_phone(QStringLiteral("^\\+?[0-9]+$"));
    for (const CExportCommand& command : std::as_const(m_commands))
        for (const QString& strNumber : command.targets)
            if (!s_phone.match(strNumber).hasMatch())
            {
                m_failure = CFailure{Problem::BadNumber, command, strNumber, 0};
                return false;
            }

    std::vector<std::unique_ptr<CCode>> codes;
    for (int i = 0; i < m_texts.size(); ++i)
    {
        const QByteArray bytes = m_texts[i].toUtf8();
        QRcode* pCode = bytes.size() > kMaxBytes ? nullptr : EncodeUtf8(bytes);
        if (!pCode)
        {
            m_failure = CFailure{Problem::TooLong, m_commands[m_commandOf[i]], QString(),
                                 int(bytes.size())};
            return false;
        }
        auto pOurs = std::make_unique<CCode>();
        pOurs->nWidth = pCode->width;
        pOurs->dark.resize(qsizetype(pCode->width) * pCode->width);
        for (qsizetype m = 0; m < pOurs->dark.size(); ++m)
            pOurs->dark[m] = char(pCode->data[m] & 1);
        QRcode_free(pCode);
        codes.push_back(std::move(pOurs));
    }
    m_codes = std::move(codes);
    if (format == Format::Png && PictureHeight(Layout(Picture()), Picture()) > kMaxPictureHeight)
    {
        m_codes.clear();
        m_failure.problem = Problem::TooManyForPicture;
        return false;
    }
    return true;
}

QList<CQrSheet::CRow> CQrSheet::Layout(const QPaintDevice& device) const
{
    const double dTextWidth = Px(kPageWidthMm - 2 * kMarginMm - kCodeMm - kColumnGapMm, device);
    const QFontMetricsF title(LabelFont(10, true), &device);
    const QFontMetricsF number(LabelFont(10, false), &device);
    const QFontMetricsF text(LabelFont(9, false), &device);
    const QRectF rcRoom(0, 0, dTextWidth, 1e6);

    QList<CRow> rows;
    for (int i = 0; i < m_texts.size(); ++i)
    {
        const CExportCommand& command = m_commands[m_commandOf[i]];
        CRow row;
        row.nCode = i;
        row.strTitle = QStringLiteral("%1  ·  %2  ·  ID %3")
                           .arg(command.strCard, command.strMessage)
                           .arg(command.nId, 3, 10, QLatin1Char('0'));
        row.strNumber = m_numberOf[i];
        row.strText = command.strText;
        double dText = title.boundingRect(rcRoom, kTextFlags, row.strTitle).height();
        if (!row.strNumber.isEmpty())
            dText += number.boundingRect(rcRoom, kTextFlags, row.strNumber).height();
        dText +=
            text.lineSpacing() / 2 + text.boundingRect(rcRoom, kTextFlags, row.strText).height();
        row.dHeight = std::max(Px(kCodeMm, device), dText) + Px(kRowGapMm, device);
        rows.append(row);
    }
    return rows;
}

QList<QList<int>> CQrSheet::Pages(const QList<CRow>& rows, const QPaintDevice& device)
{
    const double dRoom = Px(kPageHeightMm - 2 * kMarginMm - kFooterMm, device);
    QList<QList<int>> pages;
    double dUsed = 0;
    for (int i = 0; i < rows.size(); ++i)
    {
        // A row that would run past the footer starts the next page; a page
        // always takes at least one row.
        if (pages.isEmpty() || (dUsed + rows[i].dHeight > dRoom && !pages.last().isEmpty()))
        {
            pages.append(QList<int>());
            dUsed = 0;
        }
        pages.last().append(i);
        dUsed += rows[i].dHeight;
    }
    return pages;
}

double CQrSheet::PictureHeight(const QList<CRow>& rows, const QPaintDevice& device)
{
    double dHeight = 2 * Px(kMarginMm, device);
    for (const CRow& row : rows)
        dHeight += row.dHeight;
    return dHeight;
}

void CQrSheet::DrawRow(QPainter& painter, const CRow& row, double dTop, bool bPixelGrid) const
{
    QPaintDevice& device = *painter.device();
    const CCode& code = *m_codes[size_t(row.nCode)];
    const double dLeft = Px(kMarginMm, device);
    const int nModules = code.nWidth + 2 * kQuietModules;
    // In a picture each module is a whole number of pixels, so a reader
    // sees sharp edges; on paper the code takes its full size.
    double dModule = Px(kCodeMm, device) / nModules;
    double dX = dLeft + kQuietModules * dModule;
    double dY = dTop + kQuietModules * dModule;
    if (bPixelGrid)
    {
        dModule = std::max(1.0, std::floor(dModule));
        dX = std::round(dLeft + kQuietModules * dModule);
        dY = std::round(dTop + kQuietModules * dModule);
    }
    // One path for the whole code: modules side by side fill as one area,
    // without the hairlines that separate squares leave when rasterised.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < code.nWidth; ++y)
        for (int x = 0; x < code.nWidth;)
        {
            if (!code.dark[qsizetype(y) * code.nWidth + x])
            {
                ++x;
                continue;
            }
            int nEnd = x;
            while (nEnd < code.nWidth && code.dark[qsizetype(y) * code.nWidth + nEnd])
                ++nEnd;
            path.addRect(QRectF(dX + x * dModule, dY + y * dModule, (nEnd - x) * dModule, dModule));
            x = nEnd;
        }
    painter.fillPath(path, Qt::black);

    const double dTextLeft = dLeft + Px(kCodeMm + kColumnGapMm, device);
    const double dTextWidth = Px(kPageWidthMm - kMarginMm, device) - dTextLeft;
    QRectF rc(dTextLeft, dTop, dTextWidth, 1e6);
    const auto draw = [&](const QFont& font, const QString& strText)
    {
        painter.setFont(font);
        QRectF rcDrawn;
        painter.drawText(rc, kTextFlags, strText, &rcDrawn);
        rc.setTop(rc.top() + rcDrawn.height());
    };
    painter.setPen(Qt::black);
    draw(LabelFont(10, true), row.strTitle);
    if (!row.strNumber.isEmpty())
        draw(LabelFont(10, false), row.strNumber);
    rc.setTop(rc.top() + QFontMetricsF(LabelFont(9, false), &device).lineSpacing() / 2);
    draw(LabelFont(9, false), row.strText);
}

bool CQrSheet::Write(QIODevice& device) const
{
    if (m_texts.isEmpty() || m_codes.size() != size_t(m_texts.size()))
        return false;
    return m_format == Format::Pdf ? WritePdf(device) : WritePng(device);
}

bool CQrSheet::WritePdf(QIODevice& device) const
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("KX_GSM"));
    const QList<CRow> rows = Layout(writer);
    const QList<QList<int>> pages = Pages(rows, writer);
    QPainter painter(&writer);
    for (int nPage = 0; nPage < pages.size(); ++nPage)
    {
        if (nPage > 0)
            writer.newPage();
        double dTop = Px(kMarginMm, writer);
        for (int nRow : pages[nPage])
        {
            DrawRow(painter, rows[nRow], dTop, false);
            dTop += rows[nRow].dHeight;
        }
        // The page's number, so that a printed pile goes back in order.
        painter.setFont(LabelFont(9, false));
        painter.drawText(QRectF(0, Px(kPageHeightMm - kMarginMm - kFooterMm, writer),
                                Px(kPageWidthMm, writer), Px(kFooterMm, writer)),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("%1 / %2").arg(nPage + 1).arg(pages.size()));
    }
    return painter.end();
}

bool CQrSheet::WritePng(QIODevice& device) const
{
    const QImage probe = Picture();
    const QList<CRow> rows = Layout(probe);
    QImage image = Picture(int(std::ceil(PictureHeight(rows, probe))));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        double dTop = Px(kMarginMm, image);
        for (const CRow& row : rows)
        {
            DrawRow(painter, row, dTop, true);
            dTop += row.dHeight;
        }
    }
    return image.save(&device, "PNG");
}
