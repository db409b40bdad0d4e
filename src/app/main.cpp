#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "platform/file_names.h"
#include "shell/app.h"
#include "shell/file_types.h"
#include "shell/launch.h"
#include "shell/single_instance.h"

int main(int argc, char** argv) {
    App::EnableHighDensityDisplays();
    // The document type is known before any window can offer a file dialog.
    FileTypes1::All();

    QApplication application(argc, argv);
    // The desktop hands over the documents it opens with us as arguments
    // (the .desktop entry passes %F). Their names are taken from the bytes
    // (Qt has removed its own options), so a name that is not UTF-8 still
    // opens.
    const QStringList files = vantorel::app::DocumentArguments(argc, argv);
    // A copy of the application already running for this user takes them,
    // so one document never lives in two processes.
    SingleInstance instance(SingleInstance::DefaultSocketPath());
    if (instance.Start(files) == SingleInstance::Claim::HandedOver) return 0;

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
    return application.exec();
}
