#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
struct GifFileType;

// An animated GIF of equally sized frames, each shown for the same time,
// played in a loop, written frame by frame as they come: a long round of a
// large sign never has to be held whole. The memory is two frames' worth of
// palette indices, whatever the number of frames.
//
// Each frame after the first stores only the rectangle in which it differs
// from the one before (the rest stays on show), so a sign whose zones mostly
// stand still makes a small file. A sign shows a handful of colours, so the
// palette is the frames' own colours, in the order they first appear; a
// colour the first frame did not have comes with a colour table of the frame
// that brings it. Past 256 colours a colour takes the nearest one already in
// the palette.
class CGifWriter
{
public:
    CGifWriter(QIODevice* pDevice, int nDelayMs);
    ~CGifWriter();
    CGifWriter(const CGifWriter&) = delete;
    CGifWriter& operator=(const CGifWriter&) = delete;

    // The first frame sets the picture's size; later frames of another size
    // are refused.
    bool AddFrame(const QImage& frame);
    // Ends the file; a GIF without its end is no use, so nothing counts as
    // written until this returns true.
    bool Finish();

    // Why AddFrame or Finish failed.
    const QString& Error() const { return m_strError; }

private:
    class CPalette;

    bool Start(int w, int h);
    bool PutFrame(int nLeft, int nTop, int nWidth, int nHeight);
    bool Fail(int nGifError);

    QIODevice* m_pDevice;
    int m_nDelayMs;
    GifFileType* m_pGif = nullptr;
    std::unique_ptr<CPalette> m_pPalette;
    int m_nGlobalColors = 0; // how many of the palette's colours the file's own table holds
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<unsigned char> m_current;  // palette indices of the frame being written
    std::vector<unsigned char> m_previous; // those of the frame before it
    bool m_bFailed = false;
    QString m_strError;
};
