#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/file_types.h"

int main(int argc, char** argv) {
    // --help, --version and a mistyped option are answered before anything
    // needs a display.
    const command_line::Outcome commandLine =
        command_line::Parse(command_line::Arguments(argc, argv));
    if (commandLine.exitStatus) {
        command_line::Print(commandLine);
        return *commandLine.exitStatus;
    }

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
    app.AddFileMenuHandlers();

    // The desktop hands over the documents it opens with us as arguments
    // (the .desktop entry passes %F); each gets a window of its own.
    const QStringList& files = commandLine.documents;
    bool opened = false;
    for (const QString& file : files) opened = app.Event_OpenDocument(file) != nullptr || opened;
    // Without a readable document the user still gets a window to work in.
    if (!opened) app.Event_NewDocument();
    return application.exec();
}
