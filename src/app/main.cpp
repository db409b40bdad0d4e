#include <QApplication>
#include <QIcon>

#include "shell/app.h"
#include "shell/file_types.h"

int main(int argc, char** argv) {
    App::EnableHighDensityDisplays();
    // The document type is known before any window can offer a file dialog.
    FileTypes1::All();

    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("vantorel"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vantorel")));
    App app;
    // The preferences come first: the first document window takes its
    // defaults from them. They are written back when the application quits.
    app.Event_Open();

    app.Event_NewDocument();
    return application.exec();
}
