/*
 * Tests of the load editor and its import window, driven through the main window the fixture
 * provides. Each test stores loads in the document or adds rows, opens the editor by
 * double-clicking the first row of the main list, types into cells or presses buttons found by
 * their object names, and then compares the editor's model rows or the document's loads. Rows only
 * reach the document when OK is pressed. Closing actions delete windows later, so tests call
 * Settle() and use QPointer guards to check that a window has really gone. The import tests queue
 * file-open answers in the fake services before pressing the import window's button.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "commands/menu_bar.h"
#include "editors_test_support.h"
#include "exchange/load_file.h"
#include "text/number_text.h"
#include "windows/import_loads_window.h"
#include "windows/load_data_window.h"
#include "windows/load_table_model.h"
#include "windows/transformation_list_controller.h"

namespace editors_test {
namespace {

using Rows = std::vector<std::array<QString, 3>>;

// Shared helpers for the editor tests, also inherited by LoadImportTest; `window`, `services`,
// DoubleClickRow and Settle come from EditorsFixture.
class LoadEditorTest : public EditorsFixture {
  protected:
    // Writes the three parallel vectors into the document and clears the dirty flag. A later
    // IsDirty() check then reflects only what the editor did; CancelChangesNothing relies on this.
    void StoreLoads(std::vector<double> f, std::vector<double> r, std::vector<double> x) {
        window->UpdatePoints(f, r, x);
        window->Doc().SetDirty(false);
    }
    // The editor takes its rows from the document when it opens, so StoreLoads must come first.
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
    // returning void, so callers repeat the null check with ASSERT_NE.
    LoadDataWindow* Open() {
        DoubleClickRow(0);
        LoadDataWindow* editor = window->Editors().LoadEditor();
        EXPECT_NE(editor, nullptr);
        return editor;
    }
    static QTableView* Table(LoadDataWindow* editor) {
        return editor->findChild<QTableView*>(QStringLiteral("Listbox1"));
    }
    // Copies the model rows into plain three-string arrays, so a whole table can be compared with
    // a brace list in one EXPECT_EQ. The strings are the cell texts exactly as the model holds
    // them.
    static Rows RowsOf(LoadDataWindow* editor) {
        const auto& rows = editor->Model().Rows();
        return Rows(rows.begin(), rows.end());
    }
    // Buttons are addressed by their designer names; call sites note what each one is, such as
    // PushButton3 for Add Entry.
    static void Press(QWidget* window, const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)),
                          Qt::LeftButton);
    }
    // Types into a cell the way a user does: start editing, type; the edit
    // is taken over when another cell or a button is used.
    static void TypeIntoCell(LoadDataWindow* editor, int row, int column, const QString& text) {
        QTableView* table = Table(editor);
        const QModelIndex index = table->model()->index(row, column);
        table->setCurrentIndex(index);
        // edit() opens the delegate's line edit and gives it focus, which is how focusWidget()
        // finds it on the next line.
        table->edit(index);
        auto* field = qobject_cast<QLineEdit*>(editor->focusWidget());
        ASSERT_NE(field, nullptr);
        // Selecting all first makes the typed text replace the cell's old value instead of being
        // inserted into it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // The field of a cell being edited; null when no cell is.
    static QLineEdit* CellEditor(QTableView* table) {
        // The delegate's editor lives under the viewport; only a visible one counts as a cell that
        // is being edited.
        for (auto* field : table->viewport()->findChildren<QLineEdit*>())
            if (field->isVisible()) return field;
        return nullptr;
    }
    // Returns a copy of the document's frequencies, so it reflects the document at the moment of
    // the call.
    std::vector<double> LoadFreqs() const { return window->Doc().Loads().freqs; }
};

TEST_F(LoadEditorTest, ShowsTheStoredLoadsAsGeneralNumberText) {
    // The stored values show as "7" and "14.2", with no padding or fixed decimals, as the expected
    // rows below check.
    StoreLoads({7, 14.2}, {25, 50}, {-10, 0});
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    // The designed title, followed by the document's name.
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Load Impedances — Untitled"));
    // The editor opens at a fixed width of 600 pixels.
    EXPECT_EQ(editor->width(), 600);
    EXPECT_EQ(RowsOf(editor), (Rows{{"7", "25", "-10"}, {"14.2", "50", "0"}}));
    QTableView* table = Table(editor);
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal), "Frequency (MHz)");
    EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal), "Reactance (ohms)");

    // A heading click leaves the rows in their order.
    QHeaderView* header = table->horizontalHeader();
    // Two clicks on the first heading: the rows are already in ascending order, so a single
    // ascending sort would change nothing visible, but a second click would reverse a sortable
    // table. Rows unchanged after both clicks show that the heading does not sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(RowsOf(editor), (Rows{{"7", "25", "-10"}, {"14.2", "50", "0"}}));
}

TEST_F(LoadEditorTest, OkReadsCellsLenientlyAndStoresSortedLoads) {
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    // A new entry appears as a row of zeros.
    Press(editor, "PushButton3");  // Add Entry
    EXPECT_EQ(RowsOf(editor), (Rows{{"0", "0", "0"}}));
    Press(editor, "PushButton3");
    TypeIntoCell(editor, 0, 0, "14.2");
    // "50 ohms" is read leniently: only the leading number is kept, so the resistance is stored as
    // 50.
    TypeIntoCell(editor, 0, 1, "50 ohms");
    TypeIntoCell(editor, 1, 0, "7");
    TypeIntoCell(editor, 1, 1, "25");
    TypeIntoCell(editor, 1, 2, "-10");
    // This edit is committed by the OK press itself, and "j10" does not read as a number, so it
    // becomes 0. After sorting by frequency, row 0 (14.2) moves to index 1, which is why
    // reactances[1] is expected to be 0.
    TypeIntoCell(editor, 0, 2, "j10");  // still being edited when OK is pressed
    // The QPointer becomes null once OK has deleted the editor.
    QPointer<LoadDataWindow> guard = editor;
    Press(editor, "PushButton1");
    // Deletion is deferred, so pending events must run before the guard can be null.
    Settle();
    EXPECT_TRUE(guard.isNull());
    const vantorel::DataSet loads = window->Doc().Loads();
    // Typed as 14.2 then 7, the loads are stored in ascending frequency, and each resistance and
    // reactance moves with its frequency.
    EXPECT_EQ(loads.freqs, (std::vector<double>{7, 14.2}));
    EXPECT_EQ(loads.resistances, (std::vector<double>{25, 50}));
    EXPECT_EQ(loads.reactances[1], 0);
    EXPECT_NEAR(loads.reactances[0], -10, 1e-12);
    EXPECT_TRUE(window->Doc().IsDirty());

    // OK on an empty list removes every load.
    editor = Open();
    // Emptying the rows and pressing OK is the way to remove every load from the document.
    editor->PopulateWindow({}, {}, {});
    Press(editor, "PushButton1");
    EXPECT_TRUE(LoadFreqs().empty());
}

TEST_F(LoadEditorTest, CancelChangesNothing) {
    StoreLoads({7}, {25}, {-10});
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    // The added row and the typed "99" exist only in the editor; Cancel (PushButton2) drops both.
    Press(editor, "PushButton3");
    TypeIntoCell(editor, 0, 0, "99");
    Press(editor, "PushButton2");
    Settle();
    EXPECT_EQ(LoadFreqs(), (std::vector<double>{7}));
    // Still clean, because StoreLoads cleared the flag and Cancel wrote nothing.
    EXPECT_FALSE(window->Doc().IsDirty());
    // Cancel also closes the editor, so the main window no longer has one registered.
    EXPECT_EQ(window->Editors().LoadEditor(), nullptr);
}

TEST_F(LoadEditorTest, MenuDeleteRemovesTheSelectedRowOnly) {
    StoreLoads({1, 2, 3}, {0, 0, 0}, {0, 0, 0});
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    auto* bar = editor->findChild<MenuBar1*>();
    ASSERT_NE(bar, nullptr);
    QAction* item = bar->Item(QStringLiteral("EditClear"));
    // Enabling is refreshed explicitly here; with no row selected, Delete stays disabled.
    bar->UpdateEnabling();
    EXPECT_FALSE(item->isEnabled());
    // Called directly with no selection, the action still reports itself as handled and removes no
    // row.
    EXPECT_TRUE(editor->EditClear_Action());  // nothing selected: nothing happens
    EXPECT_EQ(RowsOf(editor).size(), 3u);

    QTableView* table = Table(editor);
    // Clicking row 1 selects it, and that selection alone enables the menu item, with no further
    // UpdateEnabling call.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // Only the middle row (frequency 2) is removed; the rows on either side keep their order.
    EXPECT_EQ(RowsOf(editor), (Rows{{"1", "0", "0"}, {"3", "0", "0"}}));
}

TEST_F(LoadEditorTest, AClickOnTheSelectedRowDoesNotStartEditing) {
    StoreLoads({1, 2, 3}, {0, 0, 0}, {0, 0, 0});
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    QTableView* table = Table(editor);
    // The centre of the resistance cell in row 1.
    const QPoint cell = table->visualRect(table->model()->index(1, 1)).center();
    // Two single clicks, far enough apart not to be a double click: the
    // second lands on the row the first selected.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
        // Waiting longer than the double-click interval keeps the two clicks from merging into one
        // double click.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    }
    // A second click on an already selected row must not open a cell editor. Otherwise the Delete
    // below would clear cell text instead of removing the row.
    EXPECT_EQ(CellEditor(table), nullptr);

    // So Delete removes the row rather than the text of one of its cells.
    auto* bar = editor->findChild<MenuBar1*>();
    ASSERT_NE(bar, nullptr);
    bar->UpdateEnabling();
    QAction* item = bar->Item(QStringLiteral("EditClear"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(RowsOf(editor), (Rows{{"1", "0", "0"}, {"3", "0", "0"}}));

    // A double click and typing still edit a cell.
    const QPoint first = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first);
    // A real double click on the first cell still opens its editor.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, first);
    QLineEdit* field = CellEditor(table);
    ASSERT_NE(field, nullptr);
    // Escape closes the editor without committing anything.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(CellEditor(table), nullptr);
    table->setFocus();
    // Row 1 is now frequency 3, since the row for 2 was deleted above; column 2 is its reactance.
    table->setCurrentIndex(table->model()->index(1, 2));
    // Typing while a cell is current starts editing, and the typed key becomes the new text.
    QTest::keyClicks(table, "7");
    field = CellEditor(table);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "7");
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits on a queued call
    // After the commit, row 1's reactance changes from 0 to 7.
    EXPECT_EQ(RowsOf(editor), (Rows{{"1", "0", "0"}, {"3", "0", "7"}}));
}

// --- import -----------------------------------------------------------------

QString DataFile(const char* name) {
    // Files for these tests sit under the test data directory's loads folder.
    return QString::fromLatin1(VANTOREL_TEST_DATA) + QStringLiteral("/loads/") +
           QString::fromLatin1(name);
}

// All delimiter buttons share the object name "RadioButton1" and are told apart by their "index"
// property. If no button matches, the test fails with the index in the message.
QRadioButton* DelimiterButton(ImportLoadsWindow* import, int index) {
    for (auto* b : import->findChildren<QRadioButton*>(QStringLiteral("RadioButton1")))
        if (b->property("index").toInt() == index) return b;
    ADD_FAILURE() << "no RadioButton1 " << index;
    return nullptr;
}

class LoadImportTest : public LoadEditorTest {
  protected:
    // PushButton4 opens the import window; Existing() returns the import window that is currently
    // open, so a second press can be checked against the first.
    ImportLoadsWindow* StartImport(LoadDataWindow* editor) {
        Press(editor, "PushButton4");
        ImportLoadsWindow* import = ImportLoadsWindow::Existing();
        EXPECT_NE(import, nullptr);
        return import;
    }
};

TEST_F(LoadImportTest, FilesReplaceTheEditorRows) {
    // Each case names a data file, the delimiter button to choose, the rows the editor must end up
    // with, and the message expected, if any.
    const struct {
        const char* file;
        int radio;
        Rows expected;
        const char* said;  // the message after the import, or null for none
    } cases[] = {
        {"space.txt", 0, {{"14.2", "50", "-25"}}, nullptr},
        {"comma_space.txt", 1, {{"14.2", "50", "-25"}}, nullptr},
        {"tab.txt", 2, {{"14.2", "50", "-25"}}, nullptr},
        {"double_space.txt", 0, {{"14.2", "0", "50"}}, nullptr},
        // A header is no load: it is skipped, and the count is said.
        {"header_and_empty_line.txt",
         0,
         {{"7", "25", "-10"}},
         "1 load was read from \"%1\"; 1 line that is not a load was skipped."},
        {"two_fields.txt", 1, {{"7.1", "50", "0"}}, nullptr},
        {"empty.txt", 0, {}, nullptr},
    };
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case first fills the editor with a dummy row, so the expected rows show that an
        // import replaces the rows rather than appending to them.
        editor->PopulateWindow({1}, {2}, {3});  // rows typed before are replaced
        ImportLoadsWindow* import = StartImport(editor);
        ASSERT_NE(import, nullptr);
        // The import window closes after each successful case, so every case starts with a new
        // window.
        EXPECT_TRUE(DelimiterButton(import, 0)->isChecked());  // a new window starts at Space
        QRadioButton* radio = DelimiterButton(import, c.radio);
        // The click lands at x = 8, on the button's indicator near its left edge.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        ASSERT_TRUE(radio->isChecked());
        // The queued path answers the next file-open dialog.
        services.openAnswers.push_back(DataFile(c.file));
        QPointer<ImportLoadsWindow> guard = import;
        services.messages.clear();
        Press(import, "PushButton1");
        // The open dialog is asked with no file filter.
        EXPECT_EQ(services.lastOpenFilter, QString());
        EXPECT_EQ(RowsOf(editor), c.expected);
        if (c.said == nullptr) {
            EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join(u'|').toStdString();
        } else {
            // The message names the file in the platform's native separators, so the expected text
            // converts the path the same way.
            EXPECT_EQ(services.messages, QStringList{QString::fromUtf8(c.said).arg(
                                             QDir::toNativeSeparators(DataFile(c.file)))});
        }
        // After a successful import, the import window closes itself once pending deletions run.
        Settle();
        EXPECT_TRUE(guard.isNull());
    }
    // The document sees nothing until OK.
    EXPECT_TRUE(LoadFreqs().empty());
}

TEST_F(LoadImportTest, CancelledOrUnreadableFileKeepsRowsAndWindow) {
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->PopulateWindow({1}, {2}, {3});
    ImportLoadsWindow* import = StartImport(editor);
    ASSERT_NE(import, nullptr);

    // With no queued answer, the fake open dialog is cancelled: it is counted as shown, but no
    // message appears.
    Press(import, "PushButton1");  // the dialog is cancelled
    EXPECT_EQ(services.openDialogs, 1);
    EXPECT_TRUE(services.messages.isEmpty());

    const QString missing = DataFile("no_such_file.txt");
    services.openAnswers.push_back(missing);
    // A path that does not exist produces one message naming it, and the editor rows and the
    // import window are left as they were.
    Press(import, "PushButton1");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains(missing)) << services.messages[0].toStdString();
    EXPECT_EQ(RowsOf(editor), (Rows{{"1", "2", "3"}}));
    Settle();
    EXPECT_EQ(ImportLoadsWindow::Existing(), import);
    EXPECT_TRUE(import->isVisible());

    // A second Import brings back the same window.
    EXPECT_EQ(StartImport(editor), import);
}

// An analyser's Touchstone file (frequencies in Hz, S11 in dB and degrees,
// comments and an option line before the data) goes through the Touchstone
// reader and the import dialog, and gives the editor the loads File > Import
// Loads gives: never a row per comment, never Hz read as MHz.
TEST_F(LoadImportTest, TouchstoneFileGivesTheLoadsOfFileImportLoads) {
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->PopulateWindow({1}, {2}, {3});
    ImportLoadsWindow* import = StartImport(editor);
    ASSERT_NE(import, nullptr);
    const QString file = DataFile("analyser_db.s1p");
    services.openAnswers.push_back(file);
    // The script runs when the modal preview dialog opens; its return value tells the caller
    // whether the dialog was accepted.
    services.dialogScript = [](QDialog& d) {
        auto* kind = d.findChild<QLabel*>(QStringLiteral("ImportKindLabel"));
        EXPECT_TRUE(kind != nullptr && kind->text().startsWith(
                                           QStringLiteral("Touchstone 1.x (S parameters, DB, Hz)")))
            << (kind ? kind->text().toStdString() : "no kind label");
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ImportOkButton"));
        // Returning false without clicking counts as a cancel, so a disabled OK fails the row
        // checks below instead of hanging the test.
        if (ok == nullptr || !ok->isEnabled()) return false;
        QTest::mouseClick(ok, Qt::LeftButton);
        return d.result() == QDialog::Accepted;
    };
    QPointer<ImportLoadsWindow> guard = import;
    Press(import, "PushButton1");
    EXPECT_EQ(services.dialogs, 1);

    // Reading the same file directly, with default column options, gives the reference loads.
    // Formatting them with GeneralNumberText gives the texts the editor must show.
    const vantorel::ImportResult direct =
        vantorel::ReadLoadFile(file.toStdString(), vantorel::ColumnOptions{});
    ASSERT_TRUE(direct.ok) << direct.error.Text();
    Rows expected;
    for (size_t i = 0; i < direct.data.loads.size(); ++i) {
        expected.push_back(
            {QString::fromStdString(vantorel::GeneralNumberText(direct.data.loads.freqs[i])),
             QString::fromStdString(vantorel::GeneralNumberText(direct.data.loads.resistances[i])),
             QString::fromStdString(vantorel::GeneralNumberText(direct.data.loads.reactances[i]))});
    }
    const Rows rows = RowsOf(editor);
    EXPECT_EQ(rows, expected);
    // Independently: |S11| 0.5 at 180 degrees is 50 * 0.5 / 1.5 ohms at 7 MHz,
    // |S11| 0.1 at 90 degrees is 50 (0.99 + j0.2) / 1.01 ohms at 14 MHz.
    ASSERT_EQ(rows.size(), 3u);
    // "7" rather than 7000000 shows that the file's Hz frequencies were converted to MHz.
    EXPECT_EQ(rows[0][0], QStringLiteral("7"));
    EXPECT_NEAR(rows[0][1].toDouble(), 50.0 / 3, 1e-7);
    // Reflection at 180 degrees is a negative real number, so the impedance has no reactance.
    EXPECT_NEAR(rows[0][2].toDouble(), 0, 1e-7);
    EXPECT_EQ(rows[1][0], QStringLiteral("14"));
    EXPECT_NEAR(rows[1][1].toDouble(), 50 * 0.99 / 1.01, 1e-9);
    EXPECT_NEAR(rows[1][2].toDouble(), 50 * 0.2 / 1.01, 1e-9);
    EXPECT_EQ(rows[2][0], QStringLiteral("21"));
    // Accepting the dialog completes the import, so the import window closes as in the plain text
    // cases.
    Settle();
    EXPECT_TRUE(guard.isNull());

    // Cancel in the dialog keeps the rows and the import window.
    editor->PopulateWindow({1}, {2}, {3});
    import = StartImport(editor);
    services.openAnswers.push_back(file);
    // A script that returns false cancels the preview dialog; the rows and the import window are
    // unaffected.
    services.dialogScript = [](QDialog&) { return false; };
    Press(import, "PushButton1");
    EXPECT_EQ(RowsOf(editor), (Rows{{"1", "2", "3"}}));
    EXPECT_EQ(ImportLoadsWindow::Existing(), import);
}

TEST_F(LoadImportTest, ClosingTheEditorClosesTheImportWindow) {
    LoadDataWindow* editor = Open();
    ASSERT_NE(editor, nullptr);
    // The QPointer lets the test observe the import window being deleted as a side effect of
    // closing the editor.
    QPointer<ImportLoadsWindow> import = StartImport(editor);
    ASSERT_FALSE(import.isNull());
    // Cancelling the editor takes its import window with it once deferred deletions run.
    Press(editor, "PushButton2");
    Settle();
    EXPECT_TRUE(import.isNull());
    EXPECT_EQ(ImportLoadsWindow::Existing(), nullptr);
}

}  // namespace
}  // namespace editors_test
