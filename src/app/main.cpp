#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/file_names.h"
#include "platform/file_types.h"
#include "platform/qt_modal_services.h"
#include "shell/app.h"
#include "shell/command_line.h"
#include "shell/launch.h"
#include "shell/single_instance.h"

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
    // The desktop hands over the documents it opens with us as arguments
    // (the .desktop entry passes %F). Their names are taken from the bytes
    // (Qt has removed its own options), so a name that is not UTF-8 still
    // opens. A "--" only marks where the documents start.
    std::vector<char*> documents(argv, argv + argc);
    const auto dashes = std::find_if(documents.begin() + 1, documents.end(),
                                     [](const char* a) { return std::string_view(a) == "--"; });
    if (dashes != documents.end()) documents.erase(dashes);
    const QStringList files =
        vantorel::app::DocumentArguments(static_cast<int>(documents.size()), documents.data());
    // A copy of the application already running for this user takes them,
    // so one document never lives in two processes.
    SingleInstance instance(SingleInstance::DefaultSocketPath());
    if (instance.SocketPath().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(launch::NoGuardMessage()));
    switch (instance.Start(files)) {
        case SingleInstance::Claim::HandedOver:
            return 0;
        case SingleInstance::Claim::NotResponding:
            std::fprintf(stderr, "vantorel: %s\n", qPrintable(launch::NotRespondingMessage()));
            vantorel::QtModalServices().ShowMessage(nullptr, launch::NotRespondingMessage());
            return 1;
        case SingleInstance::Claim::Primary:
        case SingleInstance::Claim::Alone:
            break;
    }

    QGuiApplication::setDesktopFileName(QStringLiteral("vantorel"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vantorel")));
    App app;
    // The preferences come first: the first document window takes its
    // defaults from them. They are written back when the application quits.
    app.Event_Open();
    app.AddFileMenuHandlers();
    QObject::connect(&instance, &SingleInstance::FilesArrived, &app,
                     [&app](const QStringList& handed) { launch::OpenDocuments(app, handed); });
    launch::OpenDocuments(app, files);
    return QApplication::exec();
}
