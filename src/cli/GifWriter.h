#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QIODevice;

// An animated GIF of equally sized frames, each shown for the same time,
// played in a loop. A sign shows a handful of colours, so the palette is
// the frames' own colours; past 256 (large LED dots blend into their gaps)
// a colour takes the nearest one already in the palette.
class CGifWriter
{
public:
    static bool Write(QIODevice* pDevice, const QList<QImage>& frames, int nDelayMs,
                      QString* pError);
};
