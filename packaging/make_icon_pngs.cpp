// Renders the application's SVG icon into the PNG sizes of the hicolor icon
// theme (OUTDIR/NxN/apps/NAME.png). Runs at build time, without a display.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Arguments are the SVG file, the output folder, then one or more pixel sizes, and each size gives
// one square PNG. The first problem ends the run: 1 for a bad argument, 2 for a file that cannot
// be read or written.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s icon.svg outdir size...\n", argv[0]);
        return 1;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so "abc", "0" and "-16" are all refused by
        // the check below.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are not initialised, so it is cleared to transparent before
        // painting; the icon's empty areas stay see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without a target rectangle the SVG is scaled to the painter's whole device, so a size of
        // 48 fills the 48x48 image.
        svg.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // mkpath also succeeds when the folder already exists. For "app.svg" and size 48 this
        // writes OUTDIR/48x48/apps/app.png.
        if (!out.mkpath(folder) || !image.save(out.filePath(folder + u'/' + name + ".png"))) {
            std::fprintf(stderr, "cannot write the %dx%d icon\n", size, size);
            return 2;
        }
    }
    return 0;
}
