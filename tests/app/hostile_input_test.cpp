// Numbers that must come back as entered, documents and files that must be
// refused before they cost memory or block, and file names of any bytes,
// through the real windows.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/document_file.h"
#include "exchange/load_file.h"
#include "platform/file_names.h"
#include "prefs/preferences_file.h"
#include "shell_test_support.h"
#include "windows/import_loads_window.h"
#include "windows/load_data_window.h"
#include "windows/load_table_model.h"
#include "windows/transformation_edit_window.h"
#include "windows/transformation_list_controller.h"
#include "windows/window1.h"

namespace {

// The whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the bytes exactly, replacing any earlier content.
void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Answers the open dialog with a file the test names.
class OpeningServices : public shell_test::ScriptedServices {
  public:
    // Every open dialog answers with this name, whatever its filter.
    QString nextOpen;
    QString GetOpenFileName(QWidget*, const QString&) override { return nextOpen; }
};

class HostileInputTest : public shell_test::ShellFixture {
  protected:
    // Installed over the fixture's services, so every dialog and message in these tests goes
    // through opening.
    void SetUp() override {
        shell_test::ShellFixture::SetUp();
        vantorel::ModalServices::Install(&opening);
    }

    std::string Bytes(const char* name) const { return dir.filePath(name).toStdString(); }

    // Each triple is frequency, resistance and reactance; the chain holds `elements` copies of one
    // element, none when it is 0, and swrCircle is fixed at 2.
    std::string WriteDocument(const std::string& path, double z0,
                              const std::vector<std::array<double, 3>>& loads,
                              size_t elements = 1) const {
        vantorel::DocumentFileData data;
        data.z0 = z0;
        data.swrCircle = 2;
        for (const auto& l : loads) {
            data.loads.freqs.push_back(l[0]);
            data.loads.resistances.push_back(l[1]);
            data.loads.reactances.push_back(l[2]);
        }
        data.chain.assign(elements, vantorel::Element{2, 0.44, 0});
        EXPECT_TRUE(vantorel::WriteDocumentFile(path, data).ok()) << path;
        return path;
    }

    // Opens the file as the application does for a name handed to it, and yields null when the
    // document is refused.
    Window1* Open(const std::string& path) {
        return app->Event_OpenDocument(
            vantorel::app::FileNameFromBytes(QByteArray::fromStdString(path)));
    }

    static QString Field(Window1* window, const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    // Row 0 is clicked and then double-clicked, as a user would; the load editor the window
    // reports afterwards is returned.
    static LoadDataWindow* OpenLoadEditor(Window1* window) {
        QListWidget* list = window->TransformationsList();
        const QRect rect = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        return window->Editors().LoadEditor();
    }

    static void Press(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    // The names in the test's folder, as bytes, sorted.
    std::vector<std::string> Entries() const {
        // The directory iterator yields no . or .. entries, and sorting makes the comparison
        // independent of listing order.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static int DocumentWindowCount() {
        int n = 0;
        // Only visible document windows count, so a closed window still waiting for deletion is
        // left out.
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<Window1*>(w) != nullptr && w->isVisible();
        return n;
    }

    OpeningServices opening;
};

// At Z0 50, -28.75 used to come back as -28.749999999999996 and at Z0 75,
// 21 as 21.000000000000004; a save rewrote such loads.
TEST_F(HostileInputTest, LoadsComeBackBitForBitInTheEditorAndTheFile) {
    // For each Z0 the file is opened, the editor must show each value as written, and a save must
    // reproduce the file byte for byte.
    for (double z0 : {50.0, 75.0}) {
        const std::string file = WriteDocument(
            Bytes(z0 == 50 ? "fifty.vtdc" : "seventyfive.vtdc"), z0,
            {{3.5, 21, -28.75}, {7, 33.3, 21}, {14.2, 0.1, -0.7}, {21, 1234.56, 0.3}});
        Window1* window = Open(file);
        ASSERT_NE(window, nullptr);
        LoadDataWindow* editor = OpenLoadEditor(window);
        ASSERT_NE(editor, nullptr);
        const auto& rows = editor->Model().Rows();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0][1], "21");
        EXPECT_EQ(rows[0][2], "-28.75");
        EXPECT_EQ(rows[1][1], "33.3");
        EXPECT_EQ(rows[1][2], "21");
        EXPECT_EQ(rows[3][1], "1234.56");
        editor->close();

        // The same copy name serves both rounds; the second save replaces the first.
        const std::string copy = Bytes("copy.vtdc");
        ASSERT_TRUE(window->SaveToFile(QString::fromStdString(copy)));
        EXPECT_EQ(Slurp(copy), Slurp(file)) << z0;
        window->close();
        // Lets the closed window be deleted before the next round opens another.
        shell_test::Settle();
    }
}

TEST_F(HostileInputTest, LosslessLoadsShowAnInfiniteSwr) {
    // A load with zero resistance is purely reactive and reflects fully, |Γ| = 1, so SWR =
    // (1+|Γ|)/(1−|Γ|) has no finite value and column 3 must read inf.
    const std::string file =
        WriteDocument(Bytes("lossless.vtdc"), 50, {{1, 0, -99.25}, {2, 0, -28.75}, {3, 0, 21}}, 0);
    Window1* window = Open(file);
    ASSERT_NE(window, nullptr);
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->model()->index(row, 3).data().toString(), "inf") << row;
}

// The same file reads with the same Z0 in the window and in the tool, the
// field shows it, and the user hears once which and why.
TEST_F(HostileInputTest, AnUnusableStoredZ0IsReplacedVisiblyAndAlike) {
    // The preference is set to 75 while the replacement must be 50, so the replacement does not
    // come from the preferences.
    app->Settings().setDefaultImpedance(75);
    const std::string file = WriteDocument(Bytes("zero.vtdc"), 0, {{7, 25, -10}});
    Window1* window = Open(file);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Field(window, "CharImpedanceTextField"), "50");
    EXPECT_EQ(window->Doc().CharacteristicImpedance(), 50);
    // Replacing the value does not count as a change to the document.
    EXPECT_FALSE(window->Doc().IsDirty());
    ASSERT_EQ(opening.messages.size(), 1);
    EXPECT_TRUE(opening.messages[0].contains("zero.vtdc")) << opening.messages[0].toStdString();
    EXPECT_TRUE(opening.messages[0].contains("0 ohms, cannot be used"));
    EXPECT_TRUE(opening.messages[0].contains("50 ohms is used instead"));

    const std::string cli = VANTOREL_CLI_PATH;
    const std::string errFile = Bytes("cli.err");
    // The command-line tool reads the same file with stderr captured; it must succeed and report
    // the replacement in the same words, naming the file.
    const int status =
        std::system((cli + " table '" + file + "' 2>'" + errFile + "' >/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Slurp(errFile),
              "vantorel-cli: " + file +
                  ": the characteristic impedance it holds, 0 ohms, cannot be used (it must be a "
                  "finite number other than 0); 50 ohms is used instead\n");
}

// A 1.4 MB file at the format's limits would need 24 GiB of results: it is
// refused before anything is built, and the other windows keep their work.
TEST_F(HostileInputTest, DocumentsBeyondTheStepBudgetAreRefusedEverywhere) {
    auto* other = new Window1();
    // Another window with unsaved work, deleted when it closes, must come through the refusal
    // untouched.
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    std::vector<double> f{7}, r{25}, x{-10};
    other->UpdatePoints(f, r, x);
    ASSERT_TRUE(other->Doc().IsDirty());

    vantorel::DocumentFileData huge;
    huge.loads.freqs.assign(32767, 1);
    huge.loads.resistances.assign(32767, 50);
    huge.loads.reactances.assign(32767, 0);
    huge.chain.assign(32767, vantorel::Element{2, 0.1, 0});
    ASSERT_TRUE(vantorel::WriteDocumentFile(Bytes("huge.vtdc"), huge).ok());
    // Refused before a window is made: the message gives the memory the results would take and an
    // element limit, and only the other window remains.
    EXPECT_EQ(Open(Bytes("huge.vtdc")), nullptr);
    ASSERT_EQ(opening.messages.size(), 1);
    EXPECT_TRUE(opening.messages[0].contains("24.0 GiB")) << opening.messages[0].toStdString();
    EXPECT_TRUE(opening.messages[0].contains("at most 1364 elements"));
    EXPECT_EQ(DocumentWindowCount(), 1);
    EXPECT_TRUE(other->Doc().IsDirty());
    EXPECT_EQ(other->Doc().Loads().freqs, f);

    // Load editor OK and Apply: a small budget stands for a large document.
    other->UpdateTransformation(-1, 2, 0.44, 0);
    // The budget is lowered after the element is added, so adding it is not refused; the two
    // presses of PushButton3 leave three rows, as the later check shows, and PushButton1 is then
    // refused.
    other->Doc().SetStepBudget(2 * 24);
    LoadDataWindow* editor = OpenLoadEditor(other);
    ASSERT_NE(editor, nullptr);
    Press(editor, "PushButton3");
    Press(editor, "PushButton3");
    Press(editor, "PushButton1");
    ASSERT_EQ(opening.messages.size(), 2);
    EXPECT_TRUE(
        opening.messages[1].startsWith("These loads cannot be used: the results of 3 loads"))
        << opening.messages[1].toStdString();
    // After the refusal the editor stays open with its three rows, and the document keeps its one
    // load.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Model().Rows().size(), 3u);
    EXPECT_EQ(other->Doc().Loads().freqs, f);
    editor->close();

    auto* element = new TransformationEditWindow();
    // An element editor for the same window; its PushButton1 is refused under the same budget, and
    // the chain keeps one element.
    element->init(other, 50, 0, -1);
    Press(element, "PushButton1");
    ASSERT_EQ(opening.messages.size(), 3);
    EXPECT_TRUE(opening.messages[2].startsWith("The element cannot be added"));
    EXPECT_EQ(other->Doc().ElementCount(), 1);
    element->close();
}

class ImportTest : public HostileInputTest {
  protected:
    // An editor holding one row the user typed, and the import window for it.
    void SetUp() override {
        // Each import test starts from one typed load, 7, 25, -10, with its load editor open and
        // no elements in the chain.
        HostileInputTest::SetUp();
        window = new Window1();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        std::vector<double> f{7}, r{25}, x{-10};
        window->UpdatePoints(f, r, x);
        editor = OpenLoadEditor(window);
        ASSERT_NE(editor, nullptr);
    }
    void Import(const std::string& path) {
        // PushButton4 opens the import window; the file name is set before its PushButton1 is
        // pressed, so the open dialog answers with it.
        Press(editor, "PushButton4");
        ImportLoadsWindow* import = ImportLoadsWindow::Existing();
        ASSERT_NE(import, nullptr);
        opening.nextOpen = vantorel::app::FileNameFromBytes(QByteArray::fromStdString(path));
        Press(import, "PushButton1");
    }
    void ExpectRefused(const char* why) {
        // A refusal leaves the last message naming the reason, the editor's single row untouched
        // and the import window still open.
        ASSERT_FALSE(opening.messages.isEmpty());
        EXPECT_TRUE(opening.messages.back().contains(QString::fromUtf8(why)))
            << opening.messages.back().toStdString();
        ASSERT_EQ(editor->Model().Rows().size(), 1u);
        EXPECT_EQ(editor->Model().Rows()[0][2], "-10");
        EXPECT_NE(ImportLoadsWindow::Existing(), nullptr);
    }
    Window1* window = nullptr;
    LoadDataWindow* editor = nullptr;
};

TEST_F(ImportTest, Utf16WithItsMarkIsDecoded) {
    // A little-endian UTF-16 byte order mark, then each ASCII character followed by a zero byte,
    // with CRLF line ends.
    std::string bytes = "\xFF\xFE";
    for (char c : std::string("14.2 50 -25\r\n3.5 21 -28.75\r\n")) bytes += std::string{c, '\0'};
    Spit(Bytes("unicode.txt"), bytes);
    Import(Bytes("unicode.txt"));
    EXPECT_TRUE(opening.messages.isEmpty());
    const auto& rows = editor->Model().Rows();
    // Both lines replace the typed row, the second becoming row 1 with its values as written.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "3.5");
    EXPECT_EQ(rows[1][2], "-28.75");
}

TEST_F(ImportTest, FilesThatAreNotLoadListsNeverReplaceTheRows) {
    std::string noMark;
    // The same UTF-16 bytes without the mark read as binary and are refused.
    for (char c : std::string("14.2 50 -25\n")) noMark += std::string{c, '\0'};
    Spit(Bytes("no-mark.txt"), noMark);
    Import(Bytes("no-mark.txt"));
    ExpectRefused("could not be imported: it is not a text file");

    std::string lines;
    // 32768 lines, one load more than the stated limit.
    for (int i = 0; i < 32768; ++i) lines += "1 2 3\n";
    Spit(Bytes("lines.txt"), lines);
    Import(Bytes("lines.txt"));
    ExpectRefused("it holds more than 32767 loads, the most a document can take");

    // Sparse: the limit is checked before a byte is read.
    Spit(Bytes("big.txt"), "");
    // Truncating an empty file to one byte past the limit makes a sparse file of that size without
    // writing its data.
    ASSERT_EQ(::truncate(Bytes("big.txt").c_str(),
                         static_cast<off_t>(vantorel::kMaxMeasuredFileBytes + 1)),
              0);
    Import(Bytes("big.txt"));
    ExpectRefused("larger than 256 MiB");

    // A FIFO opened for reading waits for a writer; the test only returns because the import
    // refuses it instead.
    ASSERT_EQ(::mkfifo(Bytes("pipe").c_str(), 0600), 0);
    Import(Bytes("pipe"));
    ExpectRefused("is a named pipe");

    // A budget of 24 with no elements in the chain still refuses two loads, and the one typed row
    // stays.
    window->Doc().SetStepBudget(24);
    Spit(Bytes("two.txt"), "1 2 3\n4 5 6\n");
    Import(Bytes("two.txt"));
    ExpectRefused("the results of 2 loads through 0 elements");
}

// A named pipe handed over as a document, or in place of the preferences,
// is refused at once instead of blocking the application.
TEST_F(HostileInputTest, NamedPipesAreRefusedWithoutWaiting) {
    // No writer ever opens this FIFO, so an open that waited for one would hang the test.
    ASSERT_EQ(::mkfifo(Bytes("pipe.vtdc").c_str(), 0600), 0);
    EXPECT_EQ(Open(Bytes("pipe.vtdc")), nullptr);
    ASSERT_EQ(opening.messages.size(), 1);
    EXPECT_TRUE(opening.messages[0].contains("is a named pipe"))
        << opening.messages[0].toStdString();
    EXPECT_EQ(DocumentWindowCount(), 0);
}

// Preferences that could not be read at start-up (a permission glitch, a
// network folder not yet there) are not replaced by the defaults at quit.
TEST_F(HostileInputTest, UnreadablePreferencesAreNotOverwrittenAtQuit) {
    const std::string prefs = app->PrefsFilePath().toStdString();
    QDir().mkpath(QFileInfo(app->PrefsFilePath()).absolutePath());
    // A FIFO in place of the preferences file makes the start-up read in Event_Open fail without
    // blocking, leaving the default 50.
    ASSERT_EQ(::mkfifo(prefs.c_str(), 0600), 0);
    app->Event_Open();
    EXPECT_EQ(app->Settings().defaultImpedance(), 50);

    // The user's settings are readable again by the time the run ends.
    ::unlink(prefs.c_str());
    vantorel::Preferences saved;
    saved.defaultImpedance = 75;
    std::string error;
    // The preferences are readable again and hold 75; the write at quit must still be skipped
    // because start-up could not read them.
    ASSERT_TRUE(vantorel::WritePreferencesFile(prefs, saved, error)) << error;

    std::fflush(stderr);
    // Standard error is flushed and its descriptor saved, redirected into a file for WritePrefs,
    // then flushed and restored, so the warning can be checked.
    const int keep = ::dup(2);
    const std::string errFile = Bytes("stderr.txt");
    std::FILE* capture = std::fopen(errFile.c_str(), "w");
    ::dup2(::fileno(capture), 2);
    const bool written = app->WritePrefs();
    std::fflush(stderr);
    ::dup2(keep, 2);
    ::close(keep);
    std::fclose(capture);

    EXPECT_FALSE(written);
    EXPECT_EQ(vantorel::ReadPreferencesFile(prefs).prefs.defaultImpedance, 75);
    EXPECT_NE(Slurp(errFile).find("could not be read at start-up"), std::string::npos)
        << Slurp(errFile);
}

// A name that is not UTF-8 (Latin-1 "café") opens from the command line and
// saves back under the very same bytes.
TEST_F(HostileInputTest, FileNamesOfAnyBytesOpenAndSave) {
    const std::string folder = dir.path().toStdString();
    // The name's last byte is Latin-1 é, which is not valid UTF-8 on its own.
    const std::string name = "caf\xE9.vtdc";
    WriteDocument(folder + "/" + name, 50, {{7, 25, -10}});

    // getcwd with a null buffer allocates the path, freed once the folder is restored.
    char* cwd = ::getcwd(nullptr, 0);
    // A relative name is passed, so DocumentArguments has to make it absolute.
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    // argv[0] and the empty argument must not become files: only one name comes back, the folder
    // plus the exact bytes.
    const char* argv[] = {"vantorel", name.c_str(), ""};
    const QStringList files = vantorel::app::DocumentArguments(3, argv);
    ASSERT_EQ(::chdir(cwd), 0);
    std::free(cwd);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(vantorel::app::FileNameBytes(files[0]), folder + "/" + name);

    Window1* window = app->Event_OpenDocument(files[0]);
    ASSERT_NE(window, nullptr) << (opening.messages.isEmpty() ? ""
                                                              : opening.messages[0].toStdString());
    EXPECT_EQ(window->Doc().Loads().reactances, std::vector<double>{-10});
    std::vector<double> f{7}, r{30}, x{-10};
    // Changing the resistance to 30 makes the document dirty, so the save has something to write.
    window->UpdatePoints(f, r, x);
    window->FileSave_Action();
    EXPECT_TRUE(opening.messages.isEmpty());
    EXPECT_FALSE(window->Doc().IsDirty());
    EXPECT_EQ(vantorel::ReadDocumentFile(folder + "/" + name).data.loads.resistances,
              std::vector<double>{30});
    // Nothing else was written, and Qt could not remove a name it cannot
    // spell: the test does.
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
    ::unlink((folder + "/" + name).c_str());
}

// render writes like a save: a failed write keeps the former picture, and
// the output name is used byte for byte.
TEST_F(HostileInputTest, RenderWritesItsPictureAtomicallyUnderTheGivenName) {
    const std::string cli = VANTOREL_CLI_PATH;
    const std::string doc = WriteDocument(Bytes("doc.vtdc"), 50, {{7, 25, -10}});
    // Runs a shell command under a 120-second timeout with output discarded, returning its exit
    // code, or -1 when it ended by a signal.
    auto status = [](const std::string& command) {
        const int raw =
            std::system(("timeout 120 sh -c '" + command + "' >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    const std::string out = Bytes("chart.png");
    Spit(out, "former picture");
    // A file-size limit of one 512-byte block stands for a full disk.
    EXPECT_EQ(status("trap \"\" XFSZ; ulimit -f 1; " + cli + " render " + doc + " -o " + out), 2);
    EXPECT_EQ(Slurp(out), "former picture");
    EXPECT_EQ(status(cli + " render " + doc + " -o " + out), 0);
    // Bytes 1 to 3 of a PNG signature spell PNG.
    EXPECT_EQ(Slurp(out).substr(1, 3), "PNG");

    const std::string latin1 = dir.path().toStdString() + "/r\xE9sultat.png";
    EXPECT_EQ(status(cli + " render " + doc + " -o " + latin1), 0);
    EXPECT_EQ(Slurp(latin1).substr(1, 3), "PNG");

    ASSERT_EQ(::mkfifo(Bytes("pipe.png").c_str(), 0600), 0);
    // A FIFO as output is refused with 2; the listing then shows no temporary files beside the
    // outputs and the FIFO still there.
    EXPECT_EQ(status(cli + " render " + doc + " -o " + Bytes("pipe.png")), 2);
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"chart.png", "doc.vtdc", "pipe.png", "r\xE9sultat.png"}));
    ::unlink(latin1.c_str());
}

}  // namespace
