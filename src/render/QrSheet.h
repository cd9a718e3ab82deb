#pragma once

#include "ExportList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPaintDevice;
class QPainter;

// The export's form for a phone: a printable sheet of QR codes, one for each
// command of the listing and each of its card's target numbers, in the
// listing's order. A code holds "SMSTO:<number>:<command>", which a phone's
// camera opens as an SMS with number and text filled in; a card without a
// target number gets codes of the command alone. Beside each code its label:
// the card, the message and ID, the number and the command text, so a
// printed sheet tells which code is which. A4 pages as PDF, or the same rows
// as one PNG picture.
//
// Draws with QtGui: it needs a QGuiApplication, and lives in a library of
// its own rather than in the QtCore-only model.
class CQrSheet
{
public:
    enum class Format
    {
        Pdf,
        Png
    };

    // Why a sheet could not be made.
    enum class Problem
    {
        None,
        // A command's code would hold more than the largest QR code takes.
        TooLong,
        // A target number is not a phone number: "+" and digits only, so
        // that a ":" in it cannot move where the phone splits number from
        // text.
        BadNumber,
        // A PNG taller than one picture can sensibly be; a PDF takes them.
        TooManyForPicture
    };
    struct CFailure
    {
        Problem problem = Problem::None;
        CExportCommand command; // the command concerned (TooLong, BadNumber)
        QString strNumber;      // the number refused (BadNumber)
        int nBytes = 0;         // what the code would have held (TooLong)
    };

    // The most bytes one code takes: the largest QR code at the error
    // correction the sheet uses.
    static const int kMaxBytes;

    explicit CQrSheet(const QList<CExportCommand>& commands);
    ~CQrSheet();
    CQrSheet(const CQrSheet&) = delete;
    CQrSheet& operator=(const CQrSheet&) = delete;

    // The format a file's name asks for: ".pdf" or ".png" in any case.
    static std::optional<Format> FormatOf(const QString& strPath);

    // The text of every code, in the sheet's order.
    const QStringList& Texts() const { return m_texts; }

    // Encodes every code for a sheet in the format; false with Failure()
    // saying which command or number stood in the way, or that a picture
    // would be too tall. Nothing is drawn before this succeeded.
    bool Encode(Format format);
    const CFailure& Failure() const { return m_failure; }

    // Draws the encoded sheet into the device in the format given to
    // Encode; false when nothing was encoded. A device that refuses the
    // bytes is its writer's to notice.
    bool Write(QIODevice& device) const;

private:
    struct CCode;
    struct CRow;

    // Rows laid out for a paint device: their heights in its pixels.
    QList<CRow> Layout(const QPaintDevice& device) const;
    // Which rows go on which page of a PDF.
    static QList<QList<int>> Pages(const QList<CRow>& rows, const QPaintDevice& device);
    // The PNG's height for the rows: all of them one under another.
    static double PictureHeight(const QList<CRow>& rows, const QPaintDevice& device);
    void DrawRow(QPainter& painter, const CRow& row, double dTop, bool bPixelGrid) const;
    bool WritePdf(QIODevice& device) const;
    bool WritePng(QIODevice& device) const;

    QList<CExportCommand> m_commands;
    QStringList m_texts;
    QList<int> m_commandOf; // each code's command
    QStringList m_numberOf; // each code's number (empty: the command alone)
    std::vector<std::unique_ptr<CCode>> m_codes;
    CFailure m_failure;
    Format m_format = Format::Pdf;
};
