/*
 * Tests of load files moving in and out of the main window. Import (menu item or dropped file)
 * goes through a preview dialog that the tests drive via services.dialogScript. Exports are
 * written to the paths in services.saveAnswer and compared against vantorel::RunCli output or read
 * back with the Touchstone parser. The fake services record what the app asked for and said: open
 * and save answers, shown messages, dialog counts, proposed names and copied text. One test builds
 * the import dialog directly with small limits, to exercise background reading and cancellation.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "cli_commands.h"
#include "commands/menu_bar.h"
#include "document/document_file.h"
#include "editors_test_support.h"
#include "exchange/network_values.h"
#include "exchange/touchstone_reader.h"
#include "platform/modal_services.h"
#include "windows/load_data_window.h"
#include "windows/load_file_import_dialog.h"
#include "windows/load_table_model.h"
#include "windows/window1.h"

namespace {

// The path is built by string literal concatenation, so VANTOREL_TEST_DATA must expand to a string
// literal.
QString LoadFile(const char* name) {
    return QStringLiteral(VANTOREL_TEST_DATA "/loadfiles/") + QString::fromLatin1(name);
}

using editors_test::Child;
using editors_test::Press;

QString LabelText(QDialog& dialog, const char* name) {
    return Child<QLabel>(dialog, name)->text();
}

// A cell with no item reads as an empty string, so tests can compare text without checking for
// null.
QString PreviewCell(QDialog& dialog, int row, int column) {
    QTableWidgetItem* item = Child<QTableWidget>(dialog, "ImportPreview")->item(row, column);
    return item == nullptr ? QString() : item->text();
}

class LoadExchangeTest : public editors_test::EditorsFixture {
  protected:
    void SetUp() override {
        // A temporary directory that could not be created stops the test before the main window is
        // set up.
        ASSERT_TRUE(temp.isValid());
        EditorsFixture::SetUp();
    }
    // Binary mode keeps line endings byte for byte, so files can be compared exactly with CLI
    // output. A file that cannot be opened gives an empty string.
    std::string ReadAll(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Exported files and saved documents go here; the directory is removed along with the fixture.
    QTemporaryDir temp;
};

TEST_F(LoadExchangeTest, ImportShowsTheFileAndOkReplacesTheLoads) {
    services.openAnswer = LoadFile("v2_reference.ts");
    services.dialogScript = [](QDialog& d) {
        EXPECT_EQ(LabelText(d, "ImportFileLabel"), "v2_reference.ts");
        EXPECT_TRUE(
            LabelText(d, "ImportKindLabel").startsWith("Touchstone 2.0 (S parameters, RI, MHz)"));
        // Both points of the file are kept, with none skipped or thinned.
        EXPECT_EQ(LabelText(d, "ImportPointsLabel"), "2 in the file, 2 kept");
        EXPECT_EQ(LabelText(d, "ImportRangeLabel"), "7 to 14 MHz");
        // The reference impedance is read from the file's own header, not assumed to be 50 ohms.
        EXPECT_EQ(LabelText(d, "ImportReferenceLabel"), "75 ohms");
        EXPECT_EQ(PreviewCell(d, 0, 0), "7");
        EXPECT_NEAR(PreviewCell(d, 0, 1).toDouble(), 112.5, 1e-12);
        // The second point converts to exactly the 75-ohm reference.
        EXPECT_EQ(PreviewCell(d, 1, 1), "75");
        return Press(d, "ImportOkButton");
    };
    // The import item is reachable with Ctrl+I.
    const QKeySequence shortcut = window->Menus()->Item("FileImportLoads")->shortcut();
    EXPECT_EQ(shortcut, QKeySequence(QStringLiteral("Ctrl+I")));
    Trigger("FileImportLoads");
    EXPECT_EQ(services.dialogs, 1);
    const vantorel::DataSet loads = window->Doc().Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_DOUBLE_EQ(loads.resistances[0], 112.5);
    EXPECT_DOUBLE_EQ(loads.resistances[1], 75);
    // Replacing the loads marks the document as changed.
    EXPECT_TRUE(window->Doc().IsDirty());
    // The main window's points table follows the new loads at once.
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->model()->rowCount(), 2);
}

TEST_F(LoadExchangeTest, CancelAndUnreadableFilesChangeNothing) {
    services.openAnswer = LoadFile("s_ma_r50.s1p");
    // Cancelling the preview leaves the loads empty and the document clean.
    services.dialogScript = [](QDialog& d) { return Press(d, "ImportCancelButton"); };
    Trigger("FileImportLoads");
    EXPECT_EQ(window->Doc().Loads().size(), 0u);
    EXPECT_FALSE(window->Doc().IsDirty());

    // A file that does not read: the dialog names the line and refuses OK.
    services.openAnswer = LoadFile("err_decreasing.s1p");
    services.dialogScript = [](QDialog& d) {
        EXPECT_EQ(LabelText(d, "ImportErrorLabel"),
                  "err_decreasing.s1p: line 4: frequency 10 is lower than the one on line 3; "
                  "frequencies must increase");
        // OK is disabled for a file that has an error, and pressing it does not accept the dialog.
        EXPECT_FALSE(Child<QPushButton>(d, "ImportOkButton")->isEnabled());
        return Press(d, "ImportOkButton");
    };
    Trigger("FileImportLoads");
    EXPECT_EQ(window->Doc().Loads().size(), 0u);

    // Text that does not decode never reaches the dialog.
    services.openAnswer = LoadFile("err_latin1.txt");
    const int before = services.dialogs;
    Trigger("FileImportLoads");
    // A file whose text does not decode is refused with a message before any preview dialog opens,
    // so the dialog count is unchanged.
    EXPECT_EQ(services.dialogs, before);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].startsWith("Cannot import err_latin1.txt: line 1:"));
    EXPECT_FALSE(window->Doc().IsDirty());
}

TEST_F(LoadExchangeTest, ColumnTextUnitAndColumnsAreChosenInTheDialog) {
    services.openAnswer = LoadFile("columns_aligned.txt");
    services.dialogScript = [](QDialog& d) {
        EXPECT_TRUE(LabelText(d, "ImportKindLabel").startsWith("Column text (3 columns)"));
        // The header line is no point, and the dialog says it left it out.
        EXPECT_EQ(LabelText(d, "ImportPointsLabel"),
                  "2 in the file, 2 kept; 1 line that is not a point skipped");
        EXPECT_EQ(LabelText(d, "ImportReferenceLabel"), "none (values in ohms)");
        // Index 3 of the unit list is GHz, so 14.2 in the file previews as 14200 MHz.
        Child<QComboBox>(d, "ImportUnitPopup")->setCurrentIndex(3);  // GHz
        EXPECT_EQ(PreviewCell(d, 1, 0), "14200");
        // Column 4 does not exist in a three-column file; the error names the first data line and
        // disables OK.
        Child<QSpinBox>(d, "ImportReactanceColumn")->setValue(4);
        EXPECT_TRUE(
            LabelText(d, "ImportErrorLabel").contains("line 2: column 4 (reactance) is missing"));
        EXPECT_FALSE(Child<QPushButton>(d, "ImportOkButton")->isEnabled());
        // Swapping the columns makes the file's second column the reactance and its third the
        // resistance. With GHz chosen, the first point is stored as R = -10 and X = 25 at 7000
        // MHz.
        Child<QSpinBox>(d, "ImportReactanceColumn")->setValue(2);
        Child<QSpinBox>(d, "ImportResistanceColumn")->setValue(3);
        return Press(d, "ImportOkButton");
    };
    Trigger("FileImportLoads");
    const vantorel::DataSet loads = window->Doc().Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_DOUBLE_EQ(loads.freqs[0], 7000);
    EXPECT_DOUBLE_EQ(loads.resistances[0], -10);
    EXPECT_DOUBLE_EQ(loads.reactances[0], 25);
}

TEST_F(LoadExchangeTest, MoreThanADocumentHoldsOffersEveryNthOrARange) {
    const QString path = temp.filePath("many.s1p");
    {
        std::ofstream out(path.toStdString());
        out << "# MHz Z RI R 50\n";
        // 40000 points from 1 MHz in steps of 0.01 MHz, each with a normalized impedance of 1 + j0
        // against 50 ohms, which is 50 ohms.
        for (int i = 0; i < 40000; ++i) out << (1 + i * 0.01) << " 1 0\n";
    }
    services.openAnswer = path;
    services.dialogScript = [](QDialog& d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "ImportEveryRadio")->isChecked());
        // Keeping every 2nd point is preselected: 40000 / 2 = 20000 kept.
        EXPECT_EQ(Child<QSpinBox>(d, "ImportEverySpin")->value(), 2);
        EXPECT_EQ(LabelText(d, "ImportPointsLabel"), "40000 in the file, 20000 kept");
        Child<QRadioButton>(d, "ImportAllRadio")->setChecked(true);
        // Keeping all 40000 points would exceed the 32767 a document holds, so OK is disabled.
        EXPECT_FALSE(Child<QPushButton>(d, "ImportOkButton")->isEnabled());
        EXPECT_TRUE(LabelText(d, "ImportErrorLabel").contains("at most 32767"));
        Child<QRadioButton>(d, "ImportRangeRadio")->setChecked(true);
        Child<QLineEdit>(d, "ImportFromField")->setText("10");
        Child<QLineEdit>(d, "ImportToField")->setText("20");
        // From 10.00 to 20.00 MHz in steps of 0.01 MHz, both ends included, is 1001 points.
        EXPECT_EQ(LabelText(d, "ImportPointsLabel"), "40000 in the file, 1001 kept");
        return Press(d, "ImportOkButton");
    };
    Trigger("FileImportLoads");
    const vantorel::DataSet loads = window->Doc().Loads();
    ASSERT_EQ(loads.size(), 1001u);
    EXPECT_NEAR(loads.freqs.front(), 10, 1e-9);
    EXPECT_DOUBLE_EQ(loads.resistances.front(), 50);
}

// A large file reads in the background: the dialog says so and OK waits.
// Beyond the points it holds, each choice of points reads the file again,
// storing only those; OK hands over exactly what the choice keeps. Closed
// while reading, the dialog stops the reading before its text goes.
TEST_F(LoadExchangeTest, ALargeFileReadsInTheBackgroundHoldingOnlyWhatItKeeps) {
    std::string text = "# MHz Z RI R 50\n";
    for (int i = 1; i <= 40000; ++i) text += std::to_string(i) + " 1 0\n";
    LoadFileImportLimits limits;
    // With the read-at-once limit at 1000 bytes, the text (far larger) is read in the background.
    // At most 5000 points are held in memory.
    limits.readAtOnceBytes = 1000;
    limits.heldPoints = 5000;
    auto dialog =
        std::make_unique<LoadFileImportDialog>(QStringLiteral("big.s1p"), text, nullptr, limits);
    dialog->show();
    const auto settle = [&] {
        // Polls up to 3000 times at 10 ms, about 30 seconds, for the background reading to finish,
        // and fails the test if it has not.
        for (int i = 0; i < 3000 && dialog->Busy(); ++i) QTest::qWait(10);
        ASSERT_FALSE(dialog->Busy());
    };
    auto* ok = Child<QPushButton>(*dialog, "ImportOkButton");
    EXPECT_EQ(LabelText(*dialog, "ImportPointsLabel"), QStringLiteral("Reading\u2026"));
    EXPECT_FALSE(ok->isEnabled());
    settle();
    EXPECT_EQ(LabelText(*dialog, "ImportPointsLabel"), "40000 in the file, 20000 kept");
    EXPECT_EQ(LabelText(*dialog, "ImportRangeLabel"), "1 to 40000 MHz");
    // Only the held 5000 points are in memory, although the file has 40000.
    EXPECT_EQ(dialog->Reading().data.loads.size(), 5000u);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog->SelectedLoads().size(), 20000u);
    // Every 2nd point of 1, 2, 3, ... keeps 1, 3, 5, ..., so the second kept frequency is 3.
    EXPECT_EQ(dialog->SelectedLoads().freqs[1], 3);

    Child<QRadioButton>(*dialog, "ImportRangeRadio")->setChecked(true);
    Child<QLineEdit>(*dialog, "ImportFromField")->setText("10");
    Child<QLineEdit>(*dialog, "ImportToField")->setText("20");
    settle();
    // With integer frequencies, the range 10 to 20 MHz keeps 11 points; the file is read again to
    // get them.
    EXPECT_EQ(LabelText(*dialog, "ImportPointsLabel"), "40000 in the file, 11 kept");
    const vantorel::DataSet kept = dialog->SelectedLoads();
    ASSERT_EQ(kept.size(), 11u);
    EXPECT_EQ(kept.freqs.front(), 10);
    EXPECT_EQ(kept.freqs.back(), 20);
    EXPECT_DOUBLE_EQ(kept.resistances.front(), 50);
    EXPECT_EQ(PreviewCell(*dialog, 0, 0), "10");

    Child<QRadioButton>(*dialog, "ImportAllRadio")->setChecked(true);
    settle();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(LabelText(*dialog, "ImportErrorLabel").contains("at most 32767"));
    // Changing the frequency column starts a new reading. Destroying the dialog while Busy() is
    // true checks that it can stop that reading before the text it reads from is freed.
    Child<QSpinBox>(*dialog, "ImportFreqColumn")->setValue(2);  // a reading under way...
    EXPECT_TRUE(dialog->Busy());
    dialog.reset();  // ...when the dialog goes
}

TEST_F(LoadExchangeTest, DroppedFileIsImportedAndAnOpenLoadEditorFollows) {
    auto* list = window->findChild<QListWidget*>(QStringLiteral("TransformationsListbox"));
    ASSERT_NE(list, nullptr);
    const QRect rect = list->visualItemRect(list->item(0));
    // A click and then a double click on the list's first item opens the load editor, which is
    // found among the top-level windows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    LoadDataWindow* editor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<LoadDataWindow*>(w)) editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Model().rowCount(), 0);

    services.dialogScript = [](QDialog& d) { return Press(d, "ImportOkButton"); };
    QMimeData mime;
    // The upper-case name and extension are still taken as a load file.
    mime.setUrls({QUrl::fromLocalFile(LoadFile("UPPER_CASE.S1P"))});
    // sendEvent delivers the drag events synchronously, so acceptance and the import can be
    // checked right after each call.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    ASSERT_EQ(window->Doc().Loads().size(), 1u);
    EXPECT_DOUBLE_EQ(window->Doc().Loads().resistances[0], 112.5);
    // An open load editor picks up the dropped loads without being reopened.
    EXPECT_EQ(editor->Model().rowCount(), 1);

    // A document of our own is not taken as loads.
    QMimeData doc;
    doc.setUrls({QUrl::fromLocalFile(temp.filePath("a.vtdc"))});
    QDragEnterEvent enterDoc(QPoint(10, 10), Qt::CopyAction, &doc, Qt::LeftButton, Qt::NoModifier);
    // A constructed event starts out accepted, so it is reset first. Otherwise the check below
    // could not tell whether the window refused it.
    enterDoc.setAccepted(false);
    QCoreApplication::sendEvent(window.get(), &enterDoc);
    EXPECT_FALSE(enterDoc.isAccepted());
}

TEST_F(LoadExchangeTest, ExportedStepReadsBackAndMatchesTheCli) {
    std::vector<double> f{7, 14.2, 21};
    std::vector<double> r{25, 50, 300};
    std::vector<double> x{-10, 0, 120};
    window->UpdatePoints(f, r, x);
    window->UpdateTransformation(-1, 1, 100, 0);
    window->UpdateTransformation(-1, 4, 75, 1.3);
    auto* list = window->findChild<QListWidget*>(QStringLiteral("TransformationsListbox"));
    // Selecting step 1 in the list makes it the step that is exported and the one named in the
    // proposed file name.
    list->setCurrentRow(1);

    services.saveAnswer = temp.filePath("step.s1p");
    Trigger("FileExportTouchstone");
    EXPECT_EQ(services.proposedName, "Untitled-step1.s1p");
    const std::string text = ReadAll(services.saveAnswer);
    // The file must start with the comment naming the document and step, followed by the option
    // line for 50-ohm real-imaginary S-parameters.
    EXPECT_EQ(text.rfind("! Vantorel: Untitled, step 1 of 2\n# MHz S RI R 50\n", 0), 0u) << text;
    const vantorel::ImportResult read = vantorel::ParseTouchstone(text);
    ASSERT_TRUE(read.ok) << read.error.Text();
    vantorel::DataSet step;
    window->Doc().Store().GetDataArraysForSet(1, step, 50);
    ASSERT_EQ(read.data.loads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        double a = 0, b = 0, c = 0, d = 0;
        // Points are compared as reflection coefficients against 50 ohms, the form the file
        // stores, to a tolerance of 1e-12.
        vantorel::ReflectionFromImpedance(step.resistances[i], step.reactances[i], 50, a, b);
        vantorel::ReflectionFromImpedance(read.data.loads.resistances[i],
                                          read.data.loads.reactances[i], 50, c, d);
        EXPECT_NEAR(a, c, 1e-12);
        EXPECT_NEAR(b, d, 1e-12);
    }

    // The CSV export equals `vantorel-cli table --all` of the saved document.
    services.saveAnswer = temp.filePath("table.csv");
    Trigger("FileExportTableCsv");
    const QString docPath = temp.filePath("m.vtdc");
    // The document is saved only so the CLI can read it; the export above was made from the same
    // unchanged document.
    ASSERT_TRUE(window->SaveDataFile(docPath));
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(vantorel::RunCli({"table", docPath.toStdString(), "--all"}, in, out, err), 0)
        << err.str();
    EXPECT_EQ(ReadAll(services.saveAnswer), out.str());

    // Import through the dialog and `table --loads` give the same numbers.
    services.openAnswer = LoadFile("s_ri_lower_case.s1p");
    services.dialogScript = [](QDialog& d) { return Press(d, "ImportOkButton"); };
    Trigger("FileImportLoads");
    services.saveAnswer = temp.filePath("imported.csv");
    Trigger("FileExportTableCsv");
    std::ostringstream out2;
    // The CLI run with --loads on the same file must reproduce the table exported after importing
    // that file through the dialog.
    EXPECT_EQ(vantorel::RunCli({"table", docPath.toStdString(), "--all", "--loads",
                                LoadFile("s_ri_lower_case.s1p").toStdString()},
                               in, out2, err),
              0)
        << err.str();
    EXPECT_EQ(ReadAll(services.saveAnswer), out2.str());
}

TEST_F(LoadExchangeTest, ExportedNetworkIsWhatTheCliWrites) {
    // The frequencies are stored out of order, with 14.2 repeated; the check below that a data
    // line starts with 7 after the option line shows the network is written from 7 MHz.
    std::vector<double> f{14.2, 7, 14.2};
    std::vector<double> r{25, 50, 300};
    std::vector<double> x{-10, 0, 120};
    window->UpdatePoints(f, r, x);
    window->UpdateTransformation(-1, 1, 100, 0);
    window->UpdateTransformation(-1, 4, 75, 1.3);
    const QString docPath = temp.filePath("net.vtdc");
    ASSERT_TRUE(window->SaveDataFile(docPath));

    services.saveAnswer = temp.filePath("gui.s2p");
    Trigger("FileExportNetwork");
    EXPECT_EQ(services.proposedName, "Untitled-network.s2p");
    std::istringstream in;
    std::ostringstream out, err;
    const std::string cliFile = temp.filePath("cli.s2p").toStdString();
    ASSERT_EQ(vantorel::RunCli({"export", docPath.toStdString(), "--network", "-o", cliFile}, in,
                               out, err),
              0)
        << err.str();
    // The same but for the comment line, which names the document.
    const std::string text = ReadAll(services.saveAnswer);
    const std::string cliText = ReadAll(QString::fromStdString(cliFile));
    EXPECT_EQ(text.rfind("! Vantorel: Untitled, the network from step 0 to step 2", 0), 0u);
    // Everything after the first line must match byte for byte; only the comment line differs,
    // because it names the document.
    EXPECT_EQ(text.substr(text.find('\n')), cliText.substr(cliText.find('\n')));
    EXPECT_NE(text.find("\n# MHz S RI R 50\n7 "), std::string::npos) << text;
    EXPECT_TRUE(services.messages.isEmpty());

    // A network without S-parameters at a load frequency is said, not written.
    window->UpdateTransformation(-1, 0, 0, 0);  // a series capacitor of 0 pF: an open
    services.saveAnswer = temp.filePath("open.s2p");
    Trigger("FileExportNetwork");
    // Exactly one message is shown, naming the first load frequency, 7 MHz.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].startsWith("Cannot export the network: at 7 MHz"))
        << services.messages[0].toStdString();
    // When the export fails, no file is left at the chosen path.
    EXPECT_FALSE(QFile::exists(services.saveAnswer));
}

TEST_F(LoadExchangeTest, CopyTablePutsTheShownTableAsTabSeparatedText) {
    std::vector<double> f{7, 14.2};
    std::vector<double> r{25, 50};
    std::vector<double> x{-10, 0};
    window->UpdatePoints(f, r, x);
    Trigger("EditCopyTable");
    // Splitting at each line break gives 4 parts: the headings, two rows, and an empty part after
    // the final break.
    const QStringList lines = services.copiedText.split('\n');
    ASSERT_EQ(lines.size(), 4);  // headings, two rows, the final break
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    QAbstractItemModel* model = table->model();
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(lines[0], headings.join('\t'));
    QStringList row1;
    for (int c = 0; c < model->columnCount(); ++c) row1 << model->index(1, c).data().toString();
    EXPECT_EQ(lines[2], row1.join('\t'));
    // The first data row starts with the first frequency, 7.
    EXPECT_TRUE(lines[1].startsWith("7\t"));
}

}  // namespace
