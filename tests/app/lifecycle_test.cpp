#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <vector>

#include "commands/menu_bar.h"
#include "document/document_file.h"
#include "platform/modal_services.h"
#include "platform/qt_modal_services.h"
#include "shell/app.h"
#include "windows/document_folders.h"
#include "windows/document_windows.h"
#include "windows/load_data_window.h"
#include "windows/transformation_list_controller.h"
#include "windows/window1.h"

namespace {

using Answer = vantorel::ModalServices::SavePromptAnswer;

// The title as the desktop shows it: Qt puts the changed mark where the
// title's "[*]" stands, and nothing while the document is unchanged.
QString ShownTitle(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle != nullptr ? handle->title() : QStringLiteral("<no window>");
}

// Answers the file dialogs and the save prompt from scripts and records
// what was asked.
class LifecycleServices : public vantorel::ModalServices {
  public:
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<Answer> promptAnswers;
    QStringList openFilters;
    QStringList saveProposals;  // the proposed file names
    QStringList saveFolders;    // the folders the dialogs start in
    QStringList messages;
    int prompts = 0;
    // Works the import dialog; without one the dialog is cancelled.
    std::function<bool(QDialog&)> dialogScript;
    int dialogs = 0;

    QString GetOpenFileName(QWidget*, const QString& filter) override {
        openFilters << filter;
        return Next(openAnswers, QString());
    }
    QString GetSaveFileName(QWidget*, const QString& proposedName, const QString&) override {
        saveProposals << QFileInfo(proposedName).fileName();
        saveFolders << QFileInfo(proposedName).path();
        return Next(saveAnswers, QString());
    }
    void ShowMessage(QWidget*, const QString& message) override { messages << message; }
    Answer AskSaveChanges(QWidget*) override {
        ++prompts;
        return Next(promptAnswers, Answer::Cancel);
    }
    bool PageSetup(QWidget*, QString&) override { return false; }
    bool OpenFileExternally(const QString&) override { return true; }
    bool OpenUrl(const QString&) override { return true; }
    void CopyImage(const QImage&) override {}
    bool ExecDialog(QDialog& dialog) override {
        ++dialogs;
        dialog.show();
        return dialogScript && dialogScript(dialog);
    }

  private:
    template <typename T>
    static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        vantorel::ModalServices::Install(&services_);
        document_folders::Forget();
        app_.AddFileMenuHandlers();
    }

    void TearDown() override {
        // Deleted, not closed: no prompt may run after the test.
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) windows.emplace_back(w);
        for (const QPointer<QWidget>& w : windows) delete w.data();
        vantorel::ModalServices::Install(nullptr);
    }

    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // A document file with Z0 75, SWR circle 3.5, two loads and one element.
    QString WriteSample(const char* name) const {
        vantorel::DocumentFileData data;
        data.z0 = 75;
        data.swrCircle = 3.5;
        data.loads.freqs = {14.2, 7.1};
        data.loads.resistances = {25, 100};
        data.loads.reactances = {-10, 40};
        data.chain = {{1, 100, 0}};
        QString path = Path(name);
        EXPECT_TRUE(vantorel::WriteDocumentFile(QFile::encodeName(path).toStdString(), data).ok());
        return path;
    }

    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QLineEdit* Field(Window1* w, const char* name) {
        auto* field = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }

    // Types a new SWR circle value, as a user would.
    static void TypeSwr(Window1* w, const QString& text) {
        QLineEdit* field = Field(w, "SWRCircleTextField");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    static void Command(Window1* w, const char* item) {
        QAction* action = w->Menus()->Item(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        w->Menus()->UpdateEnabling();
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }

    // Every cell of the results table and every row of the list.
    static QStringList Shown(Window1* w) {
        QStringList shown;
        auto* table = w->findChild<QTableView*>(QStringLiteral("PointsListbox"));
        auto* list = w->findChild<QListWidget*>(QStringLiteral("TransformationsListbox"));
        if (table == nullptr || list == nullptr) return {QStringLiteral("<missing>")};
        for (int r = 0; r < table->model()->rowCount(); ++r)
            for (int c = 0; c < table->model()->columnCount(); ++c)
                shown << table->model()->index(r, c).data().toString();
        for (int r = 0; r < list->count(); ++r) shown << list->item(r)->text();
        return shown;
    }

    static size_t WindowCount() { return DocumentWindows::FrontToBack().size(); }

    QTemporaryDir dir_;
    LifecycleServices services_;
    App app_;
};

TEST_F(LifecycleTest, NewWindowIsUntitledUntouchedAndClosesWithoutAPrompt) {
    QPointer<Window1> w = app_.Event_NewDocument();
    EXPECT_EQ(ShownTitle(w), "Untitled");
    EXPECT_TRUE(w->IsUntouchedWindow());
    EXPECT_TRUE(w->DataFile().isEmpty());
    Command(w, "FileClose");
    Settle();
    EXPECT_EQ(services_.prompts, 0);
    EXPECT_TRUE(w.isNull());
}

// Warnings Qt writes while a test runs.
QStringList* g_warnings = nullptr;
void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (g_warnings != nullptr && type == QtWarningMsg) *g_warnings << text;
}

// The title carries the changed mark while there are unsaved changes and
// reads as designed otherwise, through edits, undo, save and reopen; Qt
// never warns about a title without the mark's placeholder.
TEST_F(LifecycleTest, TheTitleMarksUnsavedChangesWithoutWarnings) {
    QStringList warnings;
    g_warnings = &warnings;
    const QtMessageHandler former = qInstallMessageHandler(RecordWarning);
    QPointer<Window1> fresh = app_.Event_NewDocument();
    EXPECT_EQ(ShownTitle(fresh), "Untitled");
    TypeSwr(fresh, "3");
    EXPECT_EQ(ShownTitle(fresh), "Untitled*");

    Window1* w = app_.Event_OpenDocument(WriteSample("marked.vtdc"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ShownTitle(w), "marked.vtdc");
    TypeSwr(w, "4");
    EXPECT_EQ(ShownTitle(w), "marked.vtdc*");
    w->TransformationsList()->setFocus();
    Command(w, "EditUndo");
    EXPECT_EQ(ShownTitle(w), "marked.vtdc");  // back at the state read
    std::vector<double> f{1}, r{50}, x{0};
    w->UpdatePoints(f, r, x);
    EXPECT_EQ(ShownTitle(w), "marked.vtdc*");
    Command(w, "FileSave");
    EXPECT_EQ(ShownTitle(w), "marked.vtdc");
    qInstallMessageHandler(former);
    g_warnings = nullptr;
    for (const QString& warning : warnings)
        EXPECT_FALSE(warning.contains(QStringLiteral("setWindowModified")))
            << warning.toStdString();
}

TEST_F(LifecycleTest, ClosingAChangedWindowAsksOnce) {
    struct Case {
        const char* name;
        bool closeBox;  // the close box instead of "Close"
        Answer answer;
        const char* saveTo;  // answer of the save dialog; null: cancelled
        bool staysOpen;
        bool fileWritten;
    };
    const Case cases[] = {
        {"cancel", false, Answer::Cancel, nullptr, true, false},
        {"dont-save", false, Answer::DontSave, nullptr, false, false},
        {"dont-save-close-box", true, Answer::DontSave, nullptr, false, false},
        {"save", false, Answer::Save, "saved.vtdc", false, true},
        {"save-dialog-cancelled", true, Answer::Save, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_ = LifecycleServices();
        QPointer<Window1> w = app_.Event_NewDocument();
        TypeSwr(w, "3");
        ASSERT_TRUE(w->Doc().IsDirty());
        services_.promptAnswers = {c.answer};
        const QString target = c.saveTo ? Path(c.saveTo) : QString();
        if (c.saveTo) services_.saveAnswers = {target};

        if (c.closeBox) {
            w->close();
        } else {
            Command(w, "FileClose");
        }
        Settle();
        EXPECT_EQ(services_.prompts, 1);
        EXPECT_EQ(!w.isNull(), c.staysOpen);
        if (c.answer == Answer::Save) {
            EXPECT_EQ(services_.saveProposals, QStringList{"Untitled.vtdc"});
        } else {
            EXPECT_TRUE(services_.saveProposals.isEmpty());
        }
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).isEmpty(), !c.fileWritten);
        // No loads, no elements: Z0, SWR and two counts.
        if (c.fileWritten) {
            EXPECT_EQ(Bytes(target).size(), 20);
        }
        if (c.staysOpen) {
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(Field(w, "SWRCircleTextField")->text(), "3");
            EXPECT_TRUE(w->Doc().IsDirty());
            delete w.data();
        }
        for (const QString& f : QDir(dir_.path()).entryList(QDir::Files))
            QFile::remove(dir_.filePath(f));
    }
}

TEST_F(LifecycleTest, OpenFillsTheUntouchedWindowThenUsesNewWindows) {
    const QString first = WriteSample("first.vtdc");
    const QString second = WriteSample("second.vtdc");
    QPointer<Window1> start = app_.Event_NewDocument();

    services_.openAnswers = {first};
    Command(start, "FileOpen");
    // The dialog starts by showing documents and sweeps together; each kind
    // is offered on its own after them.
    ASSERT_EQ(services_.openFilters.size(), 1);
    const QStringList filters = services_.openFilters[0].split(QStringLiteral(";;"));
    ASSERT_EQ(filters.size(), 4);
    EXPECT_TRUE(filters[0].startsWith("Documents and loads (*.vtdc *.s1p *.S1P *.s2p"))
        << filters[0].toStdString();
    EXPECT_EQ(filters[1], "Vantorel Document (*.vtdc)");
    EXPECT_TRUE(filters[2].startsWith("Loads (*.s1p")) << filters[2].toStdString();
    EXPECT_EQ(filters[3], "All files (*)");
    ASSERT_EQ(WindowCount(), 1u);
    EXPECT_EQ(ShownTitle(start), "first.vtdc");
    EXPECT_EQ(start->DataFile(), QFileInfo(first).absoluteFilePath());
    // The fields show the file's values, and reading leaves no changes.
    EXPECT_EQ(Field(start, "CharImpedanceTextField")->text(), "75");
    EXPECT_EQ(Field(start, "SWRCircleTextField")->text(), "3.5");
    EXPECT_DOUBLE_EQ(start->Doc().CharacteristicImpedance(), 75);
    EXPECT_FALSE(start->Doc().IsDirty());
    EXPECT_TRUE(start->Doc().WasDirty());
    EXPECT_EQ(start->Doc().ElementCount(), 1);
    EXPECT_EQ(start->Doc().Loads().freqs, (std::vector<double>{14.2, 7.1}));

    // Every window has a file now: the next document gets its own window.
    services_.openAnswers = {second};
    Command(start, "FileOpen");
    ASSERT_EQ(WindowCount(), 2u);
    Window1* other = DocumentWindows::FrontToBack().front();
    EXPECT_NE(other, start.data());
    EXPECT_EQ(ShownTitle(other), "second.vtdc");

    // A file that is open already brings its window forward.
    services_.openAnswers = {first};
    Command(other, "FileOpen");
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_EQ(DocumentWindows::FrontToBack().front(), start.data());

    // A cancelled dialog changes nothing.
    Command(start, "FileOpen");
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_TRUE(services_.messages.isEmpty());
}

// A file of loads handed to Open, to the command line or by the desktop is a
// new document made through the import dialog, not a document to read; its
// first save is proposed beside the sweep.
TEST_F(LifecycleTest, FilesOfLoadsOpenThroughTheImportDialog) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOREL_TEST_DATA "/loadfiles/s_ma_r50.s1p"),
                            Path("sweep.s1p")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VANTOREL_TEST_DATA "/loadfiles/columns_comma_quoted.csv"),
                    Path("bench.csv")));
    const auto pressOk = [](QDialog& d) {
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ImportOkButton"));
        if (ok == nullptr || !ok->isEnabled()) return false;
        QTest::mouseClick(ok, Qt::LeftButton);
        return d.result() == QDialog::Accepted;
    };

    QPointer<Window1> start = app_.Event_NewDocument();
    services_.openAnswers = {Path("sweep.s1p")};
    services_.dialogScript = pressOk;
    Command(start, "FileOpen");
    EXPECT_EQ(services_.dialogs, 1);
    EXPECT_TRUE(services_.messages.isEmpty()) << services_.messages.join('|').toStdString();
    ASSERT_EQ(WindowCount(), 1u);
    EXPECT_EQ(start->Doc().Loads().freqs, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(start->DataFile().isEmpty());
    EXPECT_TRUE(start->Doc().IsDirty());

    services_.saveAnswers = {Path("sweep.vtdc")};
    Command(start, "FileSave");
    ASSERT_EQ(services_.saveProposals, QStringList{"sweep.vtdc"});
    EXPECT_EQ(QDir(services_.saveFolders[0]).canonicalPath(), QDir(dir_.path()).canonicalPath());
    // The title carries the placeholder of the changed mark, shown only while
    // the document is changed.
    EXPECT_EQ(start->windowTitle(), "sweep.vtdc[*]");
    EXPECT_FALSE(start->isWindowModified());
    // Once the document has a file of its own, Save As proposes as before.
    Command(start, "FileSaveAs");
    EXPECT_EQ(services_.saveProposals.last(), "Untitled.vtdc");

    // From the desktop or the command line: always a new window; a cancelled
    // import leaves none behind and says nothing.
    services_.dialogScript = nullptr;
    EXPECT_EQ(app_.Event_OpenDocument(Path("bench.csv")), nullptr);
    EXPECT_EQ(WindowCount(), 1u);
    EXPECT_TRUE(services_.messages.isEmpty()) << services_.messages.join('|').toStdString();
    services_.dialogScript = pressOk;
    Window1* opened = app_.Event_OpenDocument(Path("bench.csv"));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, start.data());
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_GT(opened->Doc().Loads().freqs.size(), 0u);
    EXPECT_TRUE(services_.messages.isEmpty()) << services_.messages.join('|').toStdString();
}

TEST_F(LifecycleTest, OpenNeverReplacesUnsavedChanges) {
    const QString file = WriteSample("doc.vtdc");
    QPointer<Window1> start = app_.Event_NewDocument();
    TypeSwr(start, "4");
    services_.openAnswers = {file};
    Command(start, "FileOpen");
    ASSERT_EQ(WindowCount(), 2u);
    EXPECT_EQ(ShownTitle(start), "Untitled*");  // with the unsaved change marked
    EXPECT_EQ(Field(start, "SWRCircleTextField")->text(), "4");
    EXPECT_TRUE(start->Doc().IsDirty());
    EXPECT_EQ(ShownTitle(DocumentWindows::FrontToBack().front()), "doc.vtdc");
}

TEST_F(LifecycleTest, DocumentsFromTheDesktopAlwaysGetANewWindow) {
    const QString file = WriteSample("desk.vtdc");
    QPointer<Window1> start = app_.Event_NewDocument();
    Window1* opened = app_.Event_OpenDocument(file);
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, start.data());
    EXPECT_EQ(WindowCount(), 2u);
    EXPECT_EQ(ShownTitle(opened), "desk.vtdc");
    EXPECT_TRUE(start->IsUntouchedWindow());

    // A file that cannot be read is reported and leaves no empty window.
    EXPECT_EQ(app_.Event_OpenDocument(Path("missing.vtdc")), nullptr);
    EXPECT_EQ(WindowCount(), 2u);
    ASSERT_EQ(services_.messages.size(), 1);
    EXPECT_TRUE(services_.messages[0].contains("\"missing.vtdc\""))
        << services_.messages[0].toStdString();
    EXPECT_EQ(app_.Event_OpenDocument(QString()), nullptr);
    EXPECT_EQ(WindowCount(), 2u);
}

TEST_F(LifecycleTest, UnreadableFileLeavesTheWindowAsItWas) {
    QByteArray bytes = Bytes(WriteSample("whole.vtdc"));
    ASSERT_EQ(bytes.size(), 20 + 48 + 18);
    bytes.chop(5);
    QFile truncated(Path("cut.vtdc"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes);
    truncated.close();

    QPointer<Window1> start = app_.Event_NewDocument();
    const QStringList before = Shown(start);
    services_.openAnswers = {truncated.fileName()};
    Command(start, "FileOpen");
    ASSERT_EQ(services_.messages.size(), 1);
    EXPECT_TRUE(services_.messages[0].contains("\"cut.vtdc\""))
        << services_.messages[0].toStdString();
    EXPECT_TRUE(services_.messages[0].contains("81 bytes")) << services_.messages[0].toStdString();
    EXPECT_EQ(WindowCount(), 1u);
    EXPECT_EQ(ShownTitle(start), "Untitled");
    EXPECT_TRUE(start->DataFile().isEmpty());
    EXPECT_TRUE(start->IsUntouchedWindow());
    EXPECT_EQ(Field(start, "CharImpedanceTextField")->text(), "50");
    EXPECT_EQ(Shown(start), before);
}

TEST_F(LifecycleTest, SaveAsProposesUntitledAndRetitles) {
    Window1* w = app_.Event_OpenDocument(WriteSample("read.vtdc"));
    ASSERT_NE(w, nullptr);
    services_.saveAnswers = {Path("copy.vtdc")};
    Command(w, "FileSaveAs");
    EXPECT_EQ(services_.saveProposals, QStringList{"Untitled.vtdc"});
    EXPECT_EQ(ShownTitle(w), "copy.vtdc");
    EXPECT_EQ(w->DataFile(), Path("copy.vtdc"));
    EXPECT_EQ(Bytes(Path("copy.vtdc")), Bytes(Path("read.vtdc")));

    // Cancelled: nothing changes.
    Command(w, "FileSaveAs");
    EXPECT_EQ(ShownTitle(w), "copy.vtdc");
    EXPECT_EQ(w->DataFile(), Path("copy.vtdc"));
}

TEST_F(LifecycleTest, SaveDialogsStartInTheDocumentsFolder) {
    QDir(dir_.path()).mkpath("a");
    QDir(dir_.path()).mkpath("b");
    const QString a = QDir(Path("a")).canonicalPath();
    const QString b = QDir(Path("b")).canonicalPath();
    Window1* read = app_.Event_OpenDocument(WriteSample("a/read.vtdc"));
    ASSERT_NE(read, nullptr);

    // A document with a file: its own folder, still proposing Untitled.
    Command(read, "FileSaveAs");
    EXPECT_EQ(services_.saveProposals, QStringList{"Untitled.vtdc"});
    ASSERT_EQ(services_.saveFolders.size(), 1);
    EXPECT_EQ(QDir(services_.saveFolders[0]).canonicalPath(), a);

    // A new document: the folder used last, here the one a document was
    // just saved to.
    services_.saveAnswers = {Path("b/saved.vtdc")};
    Command(read, "FileSaveAs");
    Window1* fresh = app_.Event_NewDocument();
    Command(fresh, "FileSave");
    ASSERT_EQ(services_.saveFolders.size(), 3);
    EXPECT_EQ(QDir(services_.saveFolders[2]).canonicalPath(), b);

    // Nothing used yet in this run: the user's documents folder or home,
    // never the working folder.
    document_folders::Forget();
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(a));
    Command(fresh, "FileSaveAs");
    QDir::setCurrent(working);
    ASSERT_EQ(services_.saveFolders.size(), 4);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(services_.saveFolders[3] == documents ||
                services_.saveFolders[3] == QDir::homePath())
        << services_.saveFolders[3].toStdString();
}

TEST(QtSaveDialog, StartsInTheProposedFolderWithTheProposedName) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString shownFolder;
    QStringList shownFiles;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        shownFolder = dialog->directory().canonicalPath();
        shownFiles = dialog->selectedFiles();
        dialog->reject();
    });
    vantorel::QtModalServices services;
    EXPECT_EQ(services.GetSaveFileName(nullptr, folder.filePath("Untitled.vtdc"),
                                       QStringLiteral("Vantorel Document (*.vtdc)")),
              QString());
    EXPECT_EQ(shownFolder, QDir(folder.path()).canonicalPath());
    ASSERT_EQ(shownFiles.size(), 1);
    EXPECT_EQ(QFileInfo(shownFiles[0]).fileName(), "Untitled.vtdc");
}

TEST_F(LifecycleTest, FailedSaveKeepsTheChangesAndTheFormerFile) {
    const QString file = WriteSample("kept.vtdc");
    const QByteArray former = Bytes(file);
    Window1* w = app_.Event_OpenDocument(file);
    ASSERT_NE(w, nullptr);
    TypeSwr(w, "9");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.vtdc"));

    // Save As onto a folder, and into a folder that does not exist.
    for (const QString& bad : {Path("folder.vtdc"), Path("nowhere/new.vtdc")}) {
        SCOPED_TRACE(bad.toStdString());
        services_.messages.clear();
        services_.saveAnswers = {bad};
        Command(w, "FileSaveAs");
        ASSERT_EQ(services_.messages.size(), 1);
        EXPECT_TRUE(services_.messages[0].contains("could not be saved"))
            << services_.messages[0].toStdString();
        EXPECT_TRUE(w->Doc().IsDirty());
        EXPECT_EQ(ShownTitle(w), "kept.vtdc*");
        EXPECT_EQ(w->DataFile(), file);
    }
    EXPECT_EQ(Bytes(file), former);

    // "Save" in the prompt that fails calls the close off.
    QPointer<Window1> guard = w;
    services_.promptAnswers = {Answer::Save};
    w->SetDataFile(Path("nowhere/kept.vtdc"));
    Command(w, "FileClose");
    Settle();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(w->Doc().IsDirty());
    EXPECT_EQ(Bytes(file), former);
}

TEST_F(LifecycleTest, SavedDocumentReopensWithTheSameValues) {
    QPointer<Window1> w = app_.Event_NewDocument();
    std::vector<double> f{3.5, 1.8, 7.1}, r{50, 12.5, 200}, x{-25, 0, 75.25};
    w->UpdatePoints(f, r, x);
    w->UpdateTransformation(-1, 2, 1.5, 0);
    w->UpdateTransformation(-1, 4, 50, 2.25);
    Field(w, "CharImpedanceTextField")->setText("75");
    TypeSwr(w, "2.5");
    const QStringList shown = Shown(w);

    services_.saveAnswers = {Path("round.vtdc")};
    Command(w, "FileSave");
    EXPECT_EQ(ShownTitle(w), "round.vtdc");
    EXPECT_FALSE(w->Doc().IsDirty());
    Command(w, "FileClose");
    Settle();
    ASSERT_TRUE(w.isNull());
    EXPECT_EQ(services_.prompts, 0);

    Window1* again = app_.Event_OpenDocument(Path("round.vtdc"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Shown(again), shown);
    EXPECT_EQ(Field(again, "CharImpedanceTextField")->text(), "75");
    EXPECT_EQ(Field(again, "SWRCircleTextField")->text(), "2.5");

    // "Save" on a document with a file writes there without asking.
    TypeSwr(again, "3");
    Command(again, "FileSave");
    EXPECT_EQ(services_.saveProposals.size(), 1);
    EXPECT_FALSE(again->Doc().IsDirty());
    EXPECT_DOUBLE_EQ(vantorel::ReadDocumentFile(QFile::encodeName(Path("round.vtdc")).toStdString())
                         .data.swrCircle,
                     3);
}

TEST_F(LifecycleTest, QuitAsksEachChangedWindowAndCancelStopsIt) {
    // Three windows, front to back: "4" (changed), "3" (changed), unchanged.
    struct Case {
        std::deque<Answer> answers;
        int prompts;
        QStringList left;  // SWR texts of the windows still open
    };
    const Case cases[] = {
        {{Answer::Cancel}, 1, {"4", "3", "2"}},
        {{Answer::DontSave, Answer::Cancel}, 2, {"3", "2"}},
        {{Answer::DontSave, Answer::DontSave}, 2, {}},
    };
    for (const Case& c : cases) {
        services_ = LifecycleServices();
        app_.Event_NewDocument();
        Window1* back = app_.Event_NewDocument();
        TypeSwr(back, "3");
        TypeSwr(app_.Event_NewDocument(), "4");
        // An editor of a window that is kept stays open with it.
        back->ListController().DoubleClick(0);
        QPointer<LoadDataWindow> editor = back->Editors().LoadEditor();
        ASSERT_FALSE(editor.isNull());

        services_.promptAnswers = c.answers;
        App::Quit();
        Settle();
        EXPECT_EQ(services_.prompts, c.prompts);
        QStringList left;
        for (Window1* w : DocumentWindows::FrontToBack()) {
            left << Field(w, "SWRCircleTextField")->text();
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(!editor.isNull() && editor->isVisible(), c.left.contains("3"));
        for (Window1* w : DocumentWindows::FrontToBack()) delete w;
        delete editor.data();
    }
}

TEST_F(LifecycleTest, FileCommandsAreEnabledWhereTheyApply) {
    Window1* w = app_.Event_NewDocument();
    w->Menus()->UpdateEnabling();
    for (const char* item : {"FileNew", "FileOpen", "FileClose", "FileSave", "FileSaveAs"})
        EXPECT_TRUE(w->Menus()->Item(QString::fromLatin1(item))->isEnabled()) << item;

    // A window that is no document window: only New and Open apply.
    QMainWindow plain;
    auto* bar = new MenuBar1(&plain, app_.Commands());
    plain.setMenuBar(bar);
    bar->UpdateEnabling();
    for (const char* item : {"FileNew", "FileOpen"})
        EXPECT_TRUE(bar->Item(QString::fromLatin1(item))->isEnabled()) << item;
    for (const char* item : {"FileClose", "FileSave", "FileSaveAs"})
        EXPECT_FALSE(bar->Item(QString::fromLatin1(item))->isEnabled()) << item;

    bar->Item(QStringLiteral("FileNew"))->trigger();
    EXPECT_EQ(WindowCount(), 2u);
}

// Closing a changed document asks about that document by its name.
TEST_F(LifecycleTest, TheSavePromptNamesTheDocument) {
    Window1* w = app_.Event_OpenDocument(WriteSample("patch.vtdc"));
    ASSERT_NE(w, nullptr);
    TypeSwr(w, "3");
    QString asked;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        asked = box->text();
        box->reject();  // Cancel: the window stays
    });
    vantorel::QtModalServices qt;
    vantorel::ModalServices::Install(&qt);
    Command(w, "FileClose");
    vantorel::ModalServices::Install(&services_);
    EXPECT_EQ(asked, QStringLiteral("Save changes to \"patch.vtdc\" before closing?"));
    EXPECT_EQ(WindowCount(), 1u);
}

TEST(QtSavePrompt, AsksWithTheCautionIconAndThreeButtons) {
    struct Case {
        const char* click;  // caption of the button pressed
        Answer expected;
    };
    const Case cases[] = {
        {"Save", Answer::Save}, {"Don't Save", Answer::DontSave}, {"Cancel", Answer::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            seen << box->text() << box->informativeText();
            seen << QString::number(box->icon() == QMessageBox::Warning);
            for (QAbstractButton* button : box->buttons()) seen << button->text();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().remove('&') == QLatin1String(c.click)) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
        vantorel::QtModalServices services;
        EXPECT_EQ(services.AskSaveChanges(nullptr), c.expected);
        ASSERT_GE(seen.size(), 6);
        EXPECT_EQ(seen[0], "Do you want to save changes to this document before closing?");
        EXPECT_EQ(seen[1], "If you don't save, your changes will be lost. ");
        EXPECT_EQ(seen[2], "1");
        QStringList buttons = seen.mid(3);
        for (QString& b : buttons) b.remove('&');
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Cancel", "Don't Save", "Save"}));
    }
}

}  // namespace
