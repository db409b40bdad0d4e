#include "windows/import_loads_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "exchange/load_file.h"
#include "platform/file_names.h"
#include "platform/modal_services.h"
#include "windows/dialog_keys.h"
#include "windows/editor_titles.h"
#include "windows/load_file_import_dialog.h"
#include "windows/tool_tips.h"

namespace {

QPointer<ImportLoadsWindow>& TheWindow() {
    static QPointer<ImportLoadsWindow> window;
    return window;
}

}  // namespace

ImportLoadsWindow* ImportLoadsWindow::Instance() {
    QPointer<ImportLoadsWindow>& window = TheWindow();
    if (!window) window = new ImportLoadsWindow();
    return window;
}

ImportLoadsWindow* ImportLoadsWindow::Existing() {
    return TheWindow();
}

void ImportLoadsWindow::CloseIfServing(const QObject* editor) {
    ImportLoadsWindow* window = TheWindow();
    if (window != nullptr && window->wind == editor) window->close();
}

ImportLoadsWindow::ImportLoadsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("ImportLoadsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closed only by its own buttons or a finished import: no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(600, 282);

    // Says what the three buttons choose, above them; the designed controls
    // keep their places.
    auto* hint = new QLabel(
        QStringLiteral("Each line of the file is one load: frequency (MHz), resistance and "
                       "reactance (ohms). Choose what separates the three numbers on a line, "
                       "then Select File."),
        this);
    hint->setObjectName(QStringLiteral("ImportHintLabel"));
    hint->setWordWrap(true);
    hint->setGeometry(70, 24, 460, 60);

    group_ = new QButtonGroup(this);
    const char* captions[3] = {"Space", "Comma", "Tab"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(captions[i]), this);
        button->setObjectName(QStringLiteral("RadioButton1"));
        button->setProperty("index", i);
        button->setGeometry(70, 96 + 32 * i, 100, 20);
        group_->addButton(button, i);
        RadioButton1[i] = button;
    }
    RadioButton1[0]->setChecked(true);

    PushButton1 = new QPushButton(QStringLiteral("Select File..."), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(70, 217, 149, 20);
    PushButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(418, 217, 80, 20);
    PushButton2->setDefault(true);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    tool_tips::Apply(*this);
}

void ImportLoadsWindow::init(QObject* editor, QWidget* documentWindow) {
    disconnect(this, &ImportLoadsWindow::LoadsRead, nullptr, nullptr);
    rowsProblem = nullptr;
    wind = editor;
    // Titled with the name of the document the loads go to ("Untitled" for
    // a new one, as the window has always been), following a Save As.
    editor_titles::Follow(*this, documentWindow, [] { return QString(); });
}

void ImportLoadsWindow::PushButton1_Action() {
    // The buttons in array order: Space, Comma, Tab.
    constexpr vantorel::LoadDelimiter kChoices[3] = {vantorel::LoadDelimiter::Space,
                                                     vantorel::LoadDelimiter::Comma,
                                                     vantorel::LoadDelimiter::Tab};
    for (int i = 0; i < 3; ++i) {
        if (RadioButton1[i]->isChecked()) {
            OpenFile(kChoices[i]);
            return;
        }
    }
}

void ImportLoadsWindow::PushButton2_Action() {
    close();
}

namespace {

QString LoadsText(size_t n) {
    return n == 1 ? QStringLiteral("1 load was") : QStringLiteral("%1 loads were").arg(n);
}

QString LinesText(size_t n) {
    return n == 1 ? QStringLiteral("1 line that is not a load was")
                  : QStringLiteral("%1 lines that are not loads were").arg(n);
}

}  // namespace

void ImportLoadsWindow::OpenFile(vantorel::LoadDelimiter choice) {
    if (vantorel::LoadDelimiterChar(choice) == '\0') return;
    vantorel::ModalServices& services = vantorel::ModalServices::Instance();
    const QString path = services.GetOpenFileName(this, QString());
    if (path.isEmpty()) return;
    // The editor may have gone while the dialog was up.
    if (!wind) {
        close();
        return;
    }
    const std::string name = vantorel::app::FileNameBytes(path);
    std::string text;
    std::string problem;
    vantorel::DataSet loads;
    size_t skipped = 0;
    const bool readable =
        vantorel::ReadLoadText(name, vantorel::ColumnMode::Lenient, text, problem);
    if (readable &&
        vantorel::DetectLoadFileKind(text, name) != vantorel::LoadFileKind::ColumnText) {
        // Touchstone: the reading, the facts and the choice of points of
        // File > Import Loads; Cancel there keeps this window open.
        LoadFileImportDialog dialog(path, std::move(text), this);
        if (!services.ExecDialog(dialog) || !dialog.Reading().ok) return;
        loads = dialog.SelectedLoads();
        if (!wind) {
            close();
            return;
        }
        if (loads.size() == 0) return;
    } else if (readable) {
        const vantorel::ImportResult read =
            vantorel::ParseColumnText(text, vantorel::LenientColumns(choice));
        if (read.ok) {
            loads = read.data.loads;
            skipped = read.data.skippedLines;
        } else {
            problem = read.error.Text();
        }
    }
    // Rows the document could not take are refused here, before they
    // replace the user's rows.
    if (problem.empty() && rowsProblem) problem = rowsProblem(loads.size());
    if (!problem.empty()) {
        // The editor keeps its rows and the window stays open for another try.
        services.ShowMessage(
            this, QStringLiteral("The file \"%1\" could not be imported: %2.")
                      .arg(QDir::toNativeSeparators(path), QString::fromStdString(problem)));
        return;
    }
    emit LoadsRead(loads.freqs, loads.resistances, loads.reactances);
    // Never a row for a header or a comment, and never silently.
    if (skipped > 0) {
        services.ShowMessage(this, QStringLiteral("%1 read from \"%2\"; %3 skipped.")
                                       .arg(LoadsText(loads.size()), QDir::toNativeSeparators(path),
                                            LinesText(skipped)));
    }
    close();
}

void ImportLoadsWindow::closeEvent(QCloseEvent* event) {
    // A closed window waits for its deletion; the next request makes a new one.
    if (TheWindow() == this) TheWindow() = nullptr;
    QWidget::closeEvent(event);
}

void ImportLoadsWindow::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, PushButton2, PushButton2)) QWidget::keyPressEvent(event);
}
