/*
 * Drives the main window through its menu actions with a stub services object. openAnswer answers
 * the file dialog, dialogScript fills in and closes each modal dialog, and messages collects what
 * the window reports. The tests add a Touchstone filter to the chain and edit it in its dialog,
 * read the Loss dB column of the results table, and remove a fixture either from a two-port file
 * or as a port extension. Each test checks the document, list or table afterwards, including what
 * undo gives back, and checks that a refused file leaves the loads as they were.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <complex>

#include "calc/fixture_removal.h"
#include "editors_test_support.h"
#include "two_port_fixtures.h"
#include "windows/window1.h"

namespace {

using editors_test::Child;
using editors_test::Press;
using two_port_fixtures::ReadThrough;
using two_port_fixtures::Through;

// Full path of a file from the two-port test data, as the open dialog would return it.
QString TwoPortFile(const char* name) {
    return QString::fromStdString(two_port_fixtures::TwoPortData(name));
}

using TwoPortWindowTest = editors_test::EditorsFixture;

// As a new user would: a filter between the loads and an L-network, turned
// round in its dialog, each step undone on its own.
TEST_F(TwoPortWindowTest, FilterAddedBetweenLoadsAndNetworkThenTurned) {
    // The filter's table covers 1200–1800 MHz, so 1300 and 1500 fall inside it and 1900 outside.
    std::vector<double> f{1300, 1500, 1900};
    std::vector<double> r{20, 75, 40};
    std::vector<double> x{-10, 30, 0};
    window->UpdatePoints(f, r, x);
    // Index -1 appends; these two elements are the network the filter goes in front of.
    window->UpdateTransformation(-1, 1, 2, 0);
    window->UpdateTransformation(-1, 2, 0.01, 0);
    // Row 0 is the loads row and elements start at row 1, so the two-port lands at chain index 0
    // and becomes row 1.
    List()->setCurrentRow(0);
    services.openAnswer = TwoPortFile("v1_s_ri_50.s2p");
    Trigger("ToolsAddTwoPort");
    const vantorel::Document& doc = window->Doc();
    ASSERT_EQ(3, doc.ElementCount());
    ASSERT_TRUE(doc.Chain()[0].IsTwoPort());
    EXPECT_EQ(List()->item(1)->text(),
              QString::fromUtf8("Two-Port v1_s_ri_50.s2p (1200\u20131800 MHz, 13 points)"));
    EXPECT_EQ(List()->currentRow(), 1);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("1 of the 3 loads lie outside it")))
        << services.messages[0].toStdString();
    vantorel::DataSet step;
    // Step 1 is the result past the two-port: 1300 MHz has a value and 1900 MHz is nan.
    doc.Store().GetDataArraysForSet(1, step, 50);
    EXPECT_TRUE(std::isfinite(step.resistances[0]));
    EXPECT_TRUE(std::isnan(step.resistances[2]));

    // The row's dialog shows the table's range and turns the two-port round.
    // Turning it round leaves the OK button where the pointer is.
    QString shown;
    QPoint okBefore, okAfter;
    services.dialogScript = [&](QDialog& d) {
        shown = Child<QLabel>(d, "TwoPortRange")->text();
        // Events are processed before each position is taken, so both readings see the laid-out
        // dialog.
        QCoreApplication::processEvents();
        okBefore = Child<QPushButton>(d, "TwoPortOk")->mapToGlobal(QPoint());
        QCheckBox* box = Child<QCheckBox>(d, "TwoPortReversed");
        // Clicked near its left edge, inside the box itself.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        QCoreApplication::processEvents();
        okAfter = Child<QPushButton>(d, "TwoPortOk")->mapToGlobal(QPoint());
        return Press(d, "TwoPortOk");
    };
    DoubleClickRow(1);
    EXPECT_TRUE(shown.contains(QStringLiteral("13 points"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("against 50 ohms"))) << shown.toStdString();
    EXPECT_EQ(okBefore, okAfter);
    ASSERT_TRUE(doc.Chain()[0].IsReversed());
    EXPECT_TRUE(List()->item(1)->text().endsWith(QStringLiteral(", reversed)")));

    // Reload from another file, cancelled: nothing changes.
    services.openAnswer = TwoPortFile("v1_s_ma_75.s2p");
    // Reload is pressed with the second file offered, then the dialog is cancelled by returning
    // false.
    services.dialogScript = [](QDialog& d) {
        Child<QPushButton>(d, "TwoPortReload")->click();
        return false;
    };
    DoubleClickRow(1);
    // The two-port still holds the first file's 50-ohm reference.
    EXPECT_EQ(doc.Chain()[0].twoPort->referenceOhms, 50);

    // Two undos take back the reversal and then the add; the cancelled reload left no step between
    // them.
    Trigger("EditUndo");
    EXPECT_FALSE(doc.Chain()[0].IsReversed());
    Trigger("EditUndo");
    EXPECT_EQ(2, doc.ElementCount());
    EXPECT_FALSE(doc.Chain()[0].IsTwoPort());
}

// The results table's "Loss dB" column: what the filter burns between the
// generator and each load (scikit-rf's figures, two_port_loss.csv), nan
// where its table does not reach, and turned round, a gain shown as a
// negative loss rather than as its magnitude.
TEST_F(TwoPortWindowTest, LossColumnShowsWhatTheTwoPortBurnsOrGives) {
    // 1200 and 1500 MHz lie in the table; 1900 does not, hence the nan in row 2.
    std::vector<double> f{1200, 1500, 1900};
    std::vector<double> r{20, 32, 50};
    std::vector<double> x{-60, 0, 0};
    window->UpdatePoints(f, r, x);
    services.openAnswer = TwoPortFile("v1_s_ri_50.s2p");
    Trigger("ToolsAddTwoPort");
    ASSERT_EQ(1, window->Doc().ElementCount());
    // One message: the load it does not reach, and that its data can give
    // gain.
    ASSERT_EQ(1, services.messages.size());
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("1 of the 3 loads lie outside it")));
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("is not passive")));
    auto* table = window->findChild<QTableView*>(QStringLiteral("PointsListbox"));
    ASSERT_NE(table, nullptr);
    // Column 4 of the given row, as displayed text.
    const auto cell = [table](int row) { return table->model()->index(row, 4).data().toString(); };
    ASSERT_EQ(5, table->model()->columnCount());
    EXPECT_EQ(QStringLiteral("Loss dB"), table->model()->headerData(4, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("5.311"), cell(0));
    EXPECT_EQ(QStringLiteral("3.209"), cell(1));
    EXPECT_EQ(QStringLiteral("nan"), cell(2));

    // Only the reversal changes, and OK applies it.
    services.dialogScript = [](QDialog& d) {
        Child<QCheckBox>(d, "TwoPortReversed")->click();
        return Press(d, "TwoPortOk");
    };
    DoubleClickRow(1);
    ASSERT_TRUE(window->Doc().Chain()[0].IsReversed());
    // Reversed, the data gives gain at 1200 MHz, shown as -2.005 rather than 2.005.
    EXPECT_EQ(QStringLiteral("-2.005"), cell(0));
    EXPECT_EQ(QStringLiteral("0.111"), cell(1));
}

TEST_F(TwoPortWindowTest, RemoveFixtureGivesBackTheLoadsAsOneUndoStep) {
    const Through t = ReadThrough();
    // The window starts with the loads as seen through the fixture, and removing the fixture
    // should give back t.loads.
    std::vector<double> f = t.seen.freqs, r = t.seen.resistances, x = t.seen.reactances;
    window->UpdatePoints(f, r, x);
    const vantorel::Document& doc = window->Doc();
    services.dialogScript = [](QDialog& d) {
        Child<QLineEdit>(d, "FixturePath")->setText(TwoPortFile("v2_s_db_21_12_ref_50_75.s2p"));
        return Press(d, "FixtureOk");
    };
    Trigger("ToolsRemoveFixture");
    vantorel::DataSet loads = doc.Loads();
    ASSERT_EQ(loads.size(), t.loads.size());
    for (size_t i = 0; i < loads.size(); ++i) {
        const std::complex<double> e(t.loads.resistances[i], t.loads.reactances[i]);
        const std::complex<double> a(loads.resistances[i], loads.reactances[i]);
        // Relative tolerance of a billionth of the expected magnitude.
        EXPECT_LT(std::abs(e - a), 1e-9 * std::abs(e)) << t.loads.freqs[i];
    }
    // The whole removal is one step: a single undo restores the seen values exactly.
    Trigger("EditUndo");
    EXPECT_EQ(doc.Loads().resistances, t.seen.resistances);

    // A port extension of a lossless line, as the core computes it.
    services.dialogScript = [](QDialog& d) {
        Child<QRadioButton>(d, "FixturePortExtension")->click();
        Child<QLineEdit>(d, "FixtureLineImpedance")->setText(QStringLiteral("50"));
        Child<QLineEdit>(d, "FixtureLength")->setText(QStringLiteral("0.031"));
        return Press(d, "FixtureOk");
    };
    Trigger("ToolsRemoveFixture");
    vantorel::DataSet expected;
    std::string error;
    // The undo above restored t.seen, so the window's port extension must equal the core's
    // RemoveLine on those same loads, compared exactly.
    ASSERT_TRUE(vantorel::RemoveLine(t.seen, 50, 0.031, {}, expected, error));
    EXPECT_EQ(doc.Loads().resistances, expected.resistances);
    EXPECT_EQ(doc.Loads().reactances, expected.reactances);

    // A file that is no two-port: said, the dialog stays, the loads stay.
    const vantorel::DataSet before = doc.Loads();
    services.dialogScript = [](QDialog& d) {
        // A CSV file rather than a two-port.
        Child<QLineEdit>(d, "FixturePath")->setText(TwoPortFile("expected_s_50.csv"));
        return Press(d, "FixtureOk");
    };
    services.messages.clear();
    Trigger("ToolsRemoveFixture");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].startsWith(QStringLiteral("Cannot read expected_s_50.csv")));
    EXPECT_EQ(doc.Loads().resistances, before.resistances);

    // An isolator hides what lies behind it: said, the loads stay.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString isolator = dir.filePath(QStringLiteral("isolator.s2p"));
    {
        QFile file(isolator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Pairs are S11, S21, S12, S22: S21 is 1 and S12 is 0 from 1 to 5000 MHz, so nothing comes
        // back through it from the loads' side.
        file.write("# MHz S RI R 50\n1 0 0 1 0 0 0 0 0\n5000 0 0 1 0 0 0 0 0\n");
    }
    services.dialogScript = [&](QDialog& d) {
        Child<QLineEdit>(d, "FixturePath")->setText(isolator);
        return Press(d, "FixtureOk");
    };
    services.messages.clear();
    Trigger("ToolsRemoveFixture");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("passes nothing at ")))
        << services.messages[0].toStdString();
    EXPECT_EQ(doc.Loads().resistances, before.resistances);
    EXPECT_EQ(doc.Loads().reactances, before.reactances);
}

}  // namespace
