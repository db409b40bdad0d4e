#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "calc/constants.h"
#include "calc/transformation_type.h"
#include "chart/marker_readout.h"
#include "commands/menu_bar.h"
#include "picture_test_support.h"
#include "shell/app.h"
#include "windows/band_plot_canvas.h"
#include "windows/band_plot_window.h"
#include "windows/marker_window.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

bool MarkerPurple(QRgb c) {
    return qRed(c) > 90 && qRed(c) < 150 && qGreen(c) < 40 && qBlue(c) > 140 && qBlue(c) < 200;
}

class MarkersWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<Window1>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // 25 ohms from 5 to 15 MHz through a series inductor and a shunt
        // capacitor that match it at 10 MHz.
        std::vector<double> f, r, x;
        for (int i = 0; i < 11; ++i) {
            f.push_back(5 + i);
            r.push_back(25);
            x.push_back(0);
        }
        window->UpdatePoints(f, r, x);
        window->UpdateTransformation(
            -1, vantorel::CodeOf(vantorel::TransformationType::kSeriesInductor),
            25 / (2 * vantorel::kPi * 10), 0);
        window->UpdateTransformation(
            -1, vantorel::CodeOf(vantorel::TransformationType::kShuntCapacitor),
            1e12 / (50 * 2 * vantorel::kPi * 10e6), 0);
    }

    template <typename T>
    T* Find(QWidget* parent, const char* name) const {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    MarkerWindow* OpenMarkers(Window1& w) {
        w.Menus()->Item(QStringLiteral("ViewMarkers"))->trigger();
        auto* markers = w.findChild<MarkerWindow*>();
        EXPECT_NE(markers, nullptr);
        if (markers != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(markers));
        }
        return markers;
    }

    void ClickStep(int row) {
        QListWidget* list = Find<QListWidget>(window.get(), "TransformationsListbox");
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    QRect TableRow(int row) {
        auto* table = Find<QTableView>(window.get(), "PointsListbox");
        return table->visualRect(table->model()->index(row, 0));
    }

    static QString Cell(QTableWidget* table, int row, int column) {
        QApplication::processEvents();
        const QTableWidgetItem* item = table->item(row, column);
        return item == nullptr ? QString() : item->text();
    }

    App app;
    std::unique_ptr<Window1> window;
};

// Typed, by a double click on a results-table row and from the Tools menu:
// each shows in the marker table at the selected step and on the chart, is
// undone by Edit > Undo, and survives saving and reopening.
TEST_F(MarkersWindowTest, PlacedByTypingOrByRowSeenSavedAndReopened) {
    ClickStep(2);
    MarkerWindow* markers = OpenMarkers(*window);
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->windowTitle(), "Markers - Untitled");
    auto* table = Find<QTableWidget>(markers, "MarkerTable");
    auto* field = Find<QLineEdit>(markers, "MarkerFrequencyField");
    auto* add = Find<QPushButton>(markers, "MarkerAddButton");
    EXPECT_EQ(table->rowCount(), 0);
    const int purpleBefore =
        picture_test::CountPixels(window->Canvas()->grab().toImage(), MarkerPurple);

    // Typed: 10.2 MHz reads the load at 10 MHz, matched at step 2.
    EXPECT_FALSE(add->isEnabled());
    QTest::keyClicks(field, QStringLiteral("10.2"));
    ASSERT_TRUE(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(Cell(table, 0, 0), "1");
    EXPECT_EQ(Cell(table, 0, 1), "10.00 MHz");
    EXPECT_EQ(Cell(table, 0, 5), "1.000");
    EXPECT_EQ(table->item(0, 0)->toolTip(), "placed at 10.2 MHz");
    EXPECT_GT(picture_test::CountPixels(window->Canvas()->grab().toImage(), MarkerPurple),
              purpleBefore);

    // A double click on the row of 8 MHz.
    auto* points = Find<QTableView>(window.get(), "PointsListbox");
    // (A double click is a click and then the second press.)
    QTest::mouseClick(points->viewport(), Qt::LeftButton, Qt::NoModifier, TableRow(3).center());
    QTest::mouseDClick(points->viewport(), Qt::LeftButton, Qt::NoModifier, TableRow(3).center());
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(Cell(table, 1, 1), "8.000 MHz");
    // Its values are the core's reading of that load at step 2.
    const vantorel::Document& doc = window->Doc();
    const vantorel::MarkerReading m = vantorel::ReadMarker(doc.Store(), 2, 50, 8);
    const auto cells = vantorel::MarkerCellTexts(2, m);
    for (int c = 0; c < vantorel::kMarkerColumnCount; ++c)
        EXPECT_EQ(Cell(table, 1, c).toStdString(), cells[c]) << c;
    EXPECT_FALSE(Cell(table, 1, 7).isEmpty());  // mismatched: an equivalent L or C

    // The table follows the step: at the loads every marker reads 25 ohms.
    ClickStep(0);
    EXPECT_EQ(Cell(table, 0, 2), QString::fromUtf8("25.00 \u03A9"));
    EXPECT_EQ(Cell(table, 1, 5), "2.000");

    // Tools > Add Marker at Selected Row takes the clicked row.
    QTest::mouseClick(points->viewport(), Qt::LeftButton, Qt::NoModifier, TableRow(0).center());
    window->Menus()->Item(QStringLiteral("ToolsAddMarker"))->trigger();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(Cell(table, 2, 1), "5.000 MHz");
    EXPECT_EQ(doc.UndoName(), "Add Marker");
    window->Menus()->Item(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(doc.Markers(), (std::vector<double>{10.2, 8}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marked.vtdc"));
    ASSERT_TRUE(window->SaveDataFile(path));
    Window1 reopened;
    reopened.show();
    ASSERT_TRUE(reopened.ReadDataFile(path));
    MarkerWindow* again = OpenMarkers(reopened);
    ASSERT_NE(again, nullptr);
    auto* reopenedTable = Find<QTableWidget>(again, "MarkerTable");
    ASSERT_EQ(reopenedTable->rowCount(), 2);
    EXPECT_EQ(Cell(reopenedTable, 0, 0), "1");
    EXPECT_EQ(Cell(reopenedTable, 1, 1), "8.000 MHz");
}

// The selected marker is removed with Remove, and Show Path draws at the
// selected marker's load rather than the selected row's.
TEST_F(MarkersWindowTest, SelectedMarkerDrivesShowPathAndRemove) {
    MarkerWindow* markers = OpenMarkers(*window);
    ASSERT_NE(markers, nullptr);
    auto* table = Find<QTableWidget>(markers, "MarkerTable");
    ASSERT_TRUE(window->View().addMarker(6));
    ASSERT_TRUE(window->View().addMarker(14));
    QApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 2);

    window->Menus()->Item(QStringLiteral("ViewShowPath"))->trigger();
    const QRect row0 = table->visualRect(table->model()->index(0, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
    EXPECT_EQ(window->View().selectedMarker(), 0);
    const std::vector<vantorel::PathArc>* path = window->Canvas()->Chart().path;
    ASSERT_NE(path, nullptr);
    ASSERT_FALSE(path->empty());
    // The path starts at the load of 6 MHz: 25 ohms, 0.5 normalised.
    EXPECT_DOUBLE_EQ(path->front().z.front().real(), 0.5);
    const auto arcs6 = *path;
    const QRect row1 = table->visualRect(table->model()->index(1, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
    ASSERT_NE(window->Canvas()->Chart().path, nullptr);
    EXPECT_NE(window->Canvas()->Chart().path->front().z.back(), arcs6.front().z.back());

    QTest::mouseClick(Find<QPushButton>(markers, "MarkerRemoveButton"), Qt::LeftButton);
    EXPECT_EQ(window->Doc().Markers(), std::vector<double>{6});
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(window->Doc().UndoName(), "Remove Marker");
    // Delete in the table does the same.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row0.center());
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(window->Doc().Markers().empty());
    EXPECT_EQ(table->rowCount(), 0);
}

// A double click on the band plot places a marker at the load under it, and
// the plot draws it.
TEST_F(MarkersWindowTest, BandPlotDoubleClickPlacesAMarker) {
    ClickStep(2);
    window->Menus()->Item(QStringLiteral("ViewBandPlot"))->trigger();
    auto* plot = window->findChild<BandPlotWindow*>();
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot));
    BandPlotCanvas* canvas = plot->Canvas();
    const int before = picture_test::CountPixels(canvas->grab().toImage(), MarkerPurple);
    const vantorel::ResponsePlot& layout = canvas->Plot();
    const QPoint at(static_cast<int>(layout.XOf(12)),
                    static_cast<int>(layout.Area().top + layout.Area().height / 2));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(window->Doc().Markers(), std::vector<double>{12});
    QApplication::processEvents();
    EXPECT_GT(picture_test::CountPixels(canvas->grab().toImage(), MarkerPurple), before);
}

}  // namespace
