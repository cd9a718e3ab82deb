// Renders the program's SVG icon into the PNG sizes of the icon theme at
// build time, so the bitmaps never drift from the drawing.
//
// usage: kxgsm-render-icon SVG SIZE OUT.png
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool bOk = false;
    const int nSize = args.size() == 4 ? args[2].toInt(&bOk) : 0;
    if (!bOk || nSize <= 0 || nSize > 1024)
    {
        std::fprintf(stderr, "usage: kxgsm-render-icon SVG SIZE OUT.png\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid())
    {
        std::fprintf(stderr, "kxgsm-render-icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(args[3], "PNG"))
    {
        std::fprintf(stderr, "kxgsm-render-icon: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
