// Renders the user manual (HTML) into the PDF that ships with the
// application. Runs at build time, without a display.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s manual.html output.pdf\n", argv[0]);
        return 1;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QTextDocument manual;
    // The figures are files beside the manual, named relative to it; a
    // plain text document finds them from the working folder.
    QDir::setCurrent(QFileInfo(source).absolutePath());
    manual.setHtml(QString::fromUtf8(source.readAll()));

    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Vantorel User Guide"));
    writer.setCreator(QStringLiteral("Vantorel"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    manual.print(&writer);
    if (!QFile::exists(output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
