// The document window's View menu reading aids, the zoom and the second
// readout line, driven through the window's own menus, mouse and keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>

#include "calc/transformation_type.h"
#include "chart/smith_chart.h"
#include "commands/menu_bar.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "shell/app.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using Aid = AppSettings::Aid;

// Works the one dialog the View menu opens with a script.
class DialogServices : public vantorel::ModalServices {
  public:
    std::function<bool(QDialog&)> script;
    QString GetOpenFileName(QWidget*, const QString&) override { return {}; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
    void ShowMessage(QWidget*, const QString&) override {}
    SavePromptAnswer AskSaveChanges(QWidget*) override { return SavePromptAnswer::DontSave; }
    bool PageSetup(QWidget*, QString&) override { return false; }
    bool OpenFileExternally(const QString&) override { return true; }
    bool OpenUrl(const QString&) override { return true; }
    void CopyImage(const QImage&) override {}
    bool ExecDialog(QDialog& dialog) override { return script && script(dialog); }
};

void AllAidsOff(AppSettings& s) {
    for (Aid a :
         {Aid::OtherGrid, Aid::QArcs, Aid::GridValues, Aid::FrequencyLabels, Aid::LabelEveryPoint})
        s.setAid(a, false);
    s.setQValues({0.5, 1, 2, 5, 10});
}

class ChartViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vantorel::ModalServices::Install(&services_);
        AllAidsOff(app_.Settings());
        window_ = std::make_unique<Window1>(&app_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        AllAidsOff(app_.Settings());
        vantorel::ModalServices::Install(nullptr);
    }

    SmithChartClass* Chart() const { return window_->Canvas(); }
    QImage Picture() const { return Chart()->grab().toImage(); }
    QAction* Item(const char* name) const { return window_->Menus()->Item(name); }
    QString Details() const {
        return window_->findChild<QLabel*>(QStringLiteral("PointerDetails"))->text();
    }

    void SetLoads(std::vector<double> fs, std::vector<double> rs, std::vector<double> xs) {
        window_->UpdatePoints(fs, rs, xs);
        QApplication::processEvents();
    }
    void Enter() {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), Chart()->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(Chart(), &enter);
    }
    void MoveTo(QPointF at, Qt::MouseButtons buttons = Qt::NoButton) {
        QMouseEvent move(QEvent::MouseMove, at, Chart()->mapToGlobal(at), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(Chart(), &move);
    }
    void Press(QPointF at, Qt::MouseButton button, QEvent::Type type) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent e(type, at, Chart()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(Chart(), &e);
    }
    void Wheel(QPointF at, int delta) {
        QWheelEvent e(at, Chart()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Chart(), &e);
    }
    void ClickTableRow(int row) {
        auto* table = window_->findChild<QTableView*>(QStringLiteral("PointsListbox"));
        const QRect rect = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    DialogServices services_;
    App app_;
    std::unique_ptr<Window1> window_;
};

// Each View item turns its aid on in this window's chart and in the
// settings file, and off again to the very pixels of the plain chart.
TEST_F(ChartViewTest, EachViewItemTogglesItsAidAndOffIsThePlainChart) {
    SetLoads({100, 200, 300}, {20, 50, 90}, {30, -10, 40});
    struct Case {
        const char* item;
        const char* key;
        bool vantorel::ChartOptions::*field;
    };
    const Case cases[] = {
        {"ViewOtherGrid", "Chart/otherGrid", &vantorel::ChartOptions::otherGrid},
        {"ViewQArcs", "Chart/qArcs", &vantorel::ChartOptions::qArcs},
        {"ViewGridValues", "Chart/gridValues", &vantorel::ChartOptions::gridValues},
        {"ViewFrequencyLabels", "Chart/frequencyLabels", &vantorel::ChartOptions::frequencyLabels},
    };
    const QImage plain = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* item = Item(c.item);
        ASSERT_TRUE(item->isCheckable());
        window_->Menus()->UpdateEnabling();
        ASSERT_TRUE(item->isEnabled());
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(Chart()->Chart().options.*c.field);
        const QSettings file(app_.Settings().IniFile(), QSettings::IniFormat);
        EXPECT_TRUE(file.value(QString::fromLatin1(c.key)).toBool());
        EXPECT_NE(Picture(), plain);
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_FALSE(Chart()->Chart().options.*c.field);
        EXPECT_EQ(Picture(), plain);
    }
}

// A dense sweep shows the labels that leave each other room; "Label Every
// Point" gives back a label at every point, and off again the sparse chart.
TEST_F(ChartViewTest, LabelEveryPointGivesBackEveryLabelOfADenseSweep) {
    std::vector<double> fs, rs, xs;
    for (int i = 0; i < 1001; ++i) {
        fs.push_back(2000 + i);
        rs.push_back(30 + 0.05 * i);
        xs.push_back(-40 + 0.08 * i);
    }
    SetLoads(fs, rs, xs);
    const QImage sparse = Picture();
    QAction* item = Item("ViewLabelEveryPoint");
    ASSERT_TRUE(item->isCheckable());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Chart()->Chart().options.labelEveryPoint);
    const QSettings file(app_.Settings().IniFile(), QSettings::IniFormat);
    EXPECT_TRUE(file.value(QStringLiteral("Chart/labelEveryPoint")).toBool());
    const QImage every = Picture();
    // Every label inks more of the chart red than the sparse few.
    const auto redPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        }
        return n;
    };
    EXPECT_GT(redPixels(every), redPixels(sparse) + 1000);
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(Picture(), sparse);
}

// View > Show Path draws, at the selected row's frequency, each element's
// arc in its colour; off again, the chart is as before.
TEST_F(ChartViewTest, ShowPathDrawsTheArcsOfTheSelectedRow) {
    SetLoads({100, 200}, {20, 25}, {-30, -10});
    window_->UpdateTransformation(-1, vantorel::element_code::kSeriesInductor, 0.05, 0);
    window_->UpdateTransformation(-1, vantorel::element_code::kShuntCapacitor, 20, 0);
    window_->View().setSelectedStep(2);
    QApplication::processEvents();
    ClickTableRow(0);
    const QImage plain = Picture();
    const auto colored = [](const QImage& image, vantorel::Rgb c) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                n +=
                    std::abs(p.red() - c.r) + std::abs(p.green() - c.g) + std::abs(p.blue() - c.b) <
                    30;
            }
        }
        return n;
    };
    EXPECT_EQ(colored(plain, vantorel::ElementColor(0)), 0);
    window_->Menus()->UpdateEnabling();
    ASSERT_TRUE(Item("ViewShowPath")->isEnabled());
    Item("ViewShowPath")->trigger();
    EXPECT_TRUE(Item("ViewShowPath")->isChecked());
    const QImage path = Picture();
    EXPECT_GT(colored(path, vantorel::ElementColor(0)), 20);
    EXPECT_GT(colored(path, vantorel::ElementColor(1)), 20);
    // Another row, another path.
    ClickTableRow(1);
    EXPECT_NE(Picture(), path);
    ClickTableRow(0);
    EXPECT_EQ(Picture(), path);
    Item("ViewShowPath")->trigger();
    EXPECT_FALSE(Item("ViewShowPath")->isChecked());
    EXPECT_EQ(Picture(), plain);
}

// With no row or marker selected the path shows at once, at the load in
// the middle of the loads' span, says its frequency, and follows the chain
// as it grows; it reaches only as far as the selected step.
TEST_F(ChartViewTest, ShowPathNeedsNoSelectionAndFollowsTheChain) {
    SetLoads({100, 140, 200}, {20, 25, 30}, {-30, -10, 5});
    window_->UpdateTransformation(-1, vantorel::element_code::kSeriesInductor, 0.05, 0);
    QApplication::processEvents();
    window_->Menus()->UpdateEnabling();
    Item("ViewShowPath")->trigger();
    const vantorel::SmithChart& chart = Chart()->Chart();
    ASSERT_NE(chart.path, nullptr);
    EXPECT_EQ(chart.pathMHz, 140);
    ASSERT_EQ(chart.path->size(), 1u);
    window_->UpdateTransformation(-1, vantorel::element_code::kShuntCapacitor, 20, 0);
    QApplication::processEvents();
    ASSERT_NE(chart.path, nullptr);
    EXPECT_EQ(chart.path->size(), 2u);
    // Only as far as the step shown.
    auto* list = window_->findChild<QListWidget*>(QStringLiteral("TransformationsListbox"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 1);  // the end of the chain when the path was asked for
    const QImage first = Picture();
    window_->View().setSelectedStep(2);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_NE(Picture(), first);
}

TEST_F(ChartViewTest, OtherGridCaptionFollowsTheChartType) {
    auto* type = window_->findChild<QComboBox*>(QStringLiteral("ChartTypePopup"));
    EXPECT_EQ(Item("ViewOtherGrid")->text(), "Show Admittance Grid Too");
    type->setCurrentIndex(1);
    EXPECT_EQ(Item("ViewOtherGrid")->text(), "Show Impedance Grid Too");
    type->setCurrentIndex(0);
    EXPECT_EQ(Item("ViewOtherGrid")->text(), "Show Admittance Grid Too");
}

TEST_F(ChartViewTest, QValuesAreAskedForKeptAndShown) {
    services_.script = [](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("QValuesField"));
        EXPECT_EQ(field->text(), "0.5, 1, 2, 5, 10");
        field->setText(QStringLiteral("0.3, 3"));
        return true;
    };
    Item("ViewQValues")->trigger();
    EXPECT_EQ(Chart()->Chart().options.qValues, (std::vector<double>{0.3, 3}));
    EXPECT_TRUE(Chart()->Chart().options.qArcs);
    EXPECT_TRUE(Item("ViewQArcs")->isChecked());
    const QSettings file(app_.Settings().IniFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("Chart/qValues")).toString(), "0.3, 3");
    // A list that does not read leaves OK disabled and the values alone.
    services_.script = [](QDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("QValuesField"));
        auto* problem = dialog.findChild<QLabel*>(QStringLiteral("QValuesProblem"));
        field->setText(QStringLiteral("1, -2"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
        // The refused entry is named, as typed.
        EXPECT_TRUE(problem->text().startsWith(QStringLiteral("\"-2\" is not a Q value")))
            << problem->text().toStdString();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("0.5,  abc ,2"));
        EXPECT_TRUE(problem->text().startsWith(QStringLiteral("\"abc\"")))
            << problem->text().toStdString();
        field->setText(QStringLiteral("0.5,,2"));
        EXPECT_EQ(problem->text(), QStringLiteral("An entry between commas is empty"));
        field->setText(QStringLiteral("1, 2"));
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_TRUE(problem->text().isEmpty());
        // Cancelled: nothing changes.
        return false;
    };
    Item("ViewQValues")->trigger();
    EXPECT_EQ(Chart()->Chart().options.qValues, (std::vector<double>{0.3, 3}));
}

// The second line against hand calculations. With Z0 = 50 and the load row
// at 100 MHz selected: at the centre Gamma = 0 (return loss infinite); at
// z = 1 + j1, |Gamma| = 0.4472, RL 6.99 dB, ML 0.97 dB, Q 1 and 50 ohms of
// reactance, L = 50 / (2 pi 100e6) = 79.58 nH; at z = 0.5 - j0.5, X = -25
// ohms, C = 1 / (2 pi 100e6 * 25) = 63.66 pF. The pointer sits on the
// nearest whole pixel, so the figures agree to a pixel's worth.
TEST_F(ChartViewTest, SecondReadoutLineAgreesWithHandCalculations) {
    SetLoads({100}, {50}, {50});
    ClickTableRow(0);
    Enter();
    struct Case {
        std::complex<double> z;
        double mag, rl, q, equivalent;
        const char* unit;
    };
    const Case cases[] = {
        {{1, 0}, 0, 40, 0, 0, ""},  // at least 40 dB: the centre pixel is not quite Gamma = 0
        {{1, 1}, 0.4472, 6.99, 1, 79.58, "nH"},
        {{0.5, -0.5}, 0.4472, 6.99, 1, 63.66, "pF"},
    };
    const QRegularExpression number(QStringLiteral("(-?[0-9.]+|inf|nan)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z.imag());
        const std::complex<double> gamma = (c.z - 1.0) / (c.z + 1.0);
        const vantorel::SmithChart& chart = Chart()->Chart();
        const QPointF at(std::round(chart.centerX + chart.zeroRadius * gamma.real()),
                         std::round(chart.centerY - chart.zeroRadius * gamma.imag()));
        MoveTo(at);
        const QString text = Details();
        QStringList values;
        for (auto it = number.globalMatch(text); it.hasNext();) values << it.next().captured(1);
        ASSERT_GE(values.size(), 5) << text.toStdString();
        EXPECT_NEAR(values[0].toDouble(), c.mag, 0.005);
        if (c.mag == 0) {
            EXPECT_GE(values[2].toDouble(), c.rl) << text.toStdString();
        } else {
            EXPECT_NEAR(values[2].toDouble(), c.rl, 0.1);
        }
        EXPECT_NEAR(values[4].toDouble(), c.q, 0.02);
        if (c.equivalent > 0) {
            ASSERT_GE(values.size(), 7) << text.toStdString();
            EXPECT_NEAR(values[5].toDouble(), c.equivalent, 0.02 * c.equivalent);
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.unit))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(QStringLiteral("at 100.0 MHz"))) << text.toStdString();
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("MHz"))) << text.toStdString();
        }
    }
}

// The two readout lines read one point: the SWR above and |Gamma| below
// agree to their printed digits, at the centre pixel (where one line used to
// say 50.1314 ohm and the other |Gamma| 0.0000), on the chart and zoomed.
TEST_F(ChartViewTest, BothReadoutLinesReadTheSamePoint) {
    SetLoads({100}, {50}, {50});
    Enter();
    const QRegularExpression swrText(QStringLiteral("SWR: *([0-9.]+)"));
    const QRegularExpression gammaText(QStringLiteral("^\\|\u0393\\| ([0-9.]+)"));
    auto* first = window_->findChild<QLabel*>(QStringLiteral("StaticText1"));
    for (int zoomed = 0; zoomed < 2; ++zoomed) {
        if (zoomed == 1) Wheel(QPointF(250, 180), 120 * 4);
        const vantorel::SmithChart& chart = Chart()->Chart();
        const QPointF centre(std::floor(chart.centerX), std::floor(chart.centerY));
        for (const QPointF at : {centre, centre + QPointF(1, 1), centre + QPointF(-37, 52),
                                 centre + QPointF(60, -20)}) {
            SCOPED_TRACE(testing::Message() << zoomed << " " << at.x() << "," << at.y());
            MoveTo(at);
            const QRegularExpressionMatch swr = swrText.match(first->text());
            const QRegularExpressionMatch gamma = gammaText.match(Details());
            ASSERT_TRUE(swr.hasMatch()) << first->text().toStdString();
            ASSERT_TRUE(gamma.hasMatch()) << Details().toStdString();
            const double s = swr.captured(1).toDouble();
            EXPECT_NEAR(gamma.captured(1).toDouble(), (s - 1) / (s + 1), 1.5e-4);
        }
    }
}

// The wheel zooms about the pointer: the value under it stays under it to
// within a pixel; Reset Zoom (Ctrl+0) returns the whole chart.
TEST_F(ChartViewTest, WheelZoomsAboutThePointerAndResetReturns) {
    SetLoads({100, 200}, {40, 60}, {20, -30});
    const QImage whole = Picture();
    Enter();
    const QPointF at(300, 150);
    MoveTo(at);
    const double r0 = Chart()->mouseResistance();
    const double x0 = Chart()->mouseReactance();
    const vantorel::ChartGeometry before = Chart()->Chart();
    for (int notch = 0; notch < 3; ++notch) Wheel(at, 120);
    EXPECT_NEAR(Chart()->View().zoom, std::pow(1.25, 3), 1e-9);
    // Read again at the same pixel after the zoom; placed in the old view,
    // the new reading is within a pixel of the pointer.
    const double r1 = Chart()->mouseResistance();
    const double x1 = Chart()->mouseReactance();
    double px = 0, py = 0;
    before.Place(r1, x1, px, py);
    EXPECT_LT(std::hypot(px - at.x(), py - at.y()), 1.0);
    before.Place(r0, x0, px, py);
    EXPECT_LT(std::hypot(px - at.x(), py - at.y()), 1.0);
    EXPECT_NE(Picture(), whole);

    // Zoom stops at 20 times.
    for (int notch = 0; notch < 30; ++notch) Wheel(at, 120);
    EXPECT_EQ(Chart()->View().zoom, vantorel::ChartView::kMaxZoom);

    window_->Menus()->UpdateEnabling();
    QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(Chart()->View().IsWhole());
    EXPECT_EQ(Picture(), whole);
}

// While the wheel turns, the last grid stands in for the new view, moved and
// scaled; once the wheel rests, the grid is built exactly for the view.
TEST_F(ChartViewTest, WheelBurstScalesTheLastGridUntilItSettles) {
    SetLoads({100, 200}, {40, 60}, {20, -30});
    Picture();
    const int builds = Chart()->Chart().BackgroundBuilds();
    const QPointF at(300, 150);
    for (int notch = 0; notch < 3; ++notch) Wheel(at, 120);
    const QImage during = Picture();
    EXPECT_EQ(Chart()->Chart().BackgroundBuilds(), builds);

    QTest::qWait(SmithChartClass::kViewSettleMs + 150);
    const QImage settled = Picture();
    EXPECT_EQ(Chart()->Chart().BackgroundBuilds(), builds + 1);
    Chart()->InvalidateBackground();
    EXPECT_EQ(Picture(), settled);  // exactly the grid of the view

    // The stand-in had the grid where the exact one is: near every black
    // pixel of the settled grid the stand-in has ink too.
    const auto ink = [](const QImage& image, int x, int y) {
        return 255 - qGray(image.pixel(x, y));
    };
    int black = 0, matched = 0;
    for (int y = 1; y + 1 < settled.height(); ++y) {
        for (int x = 1; x + 1 < settled.width(); ++x) {
            if (ink(settled, x, y) < 160) continue;
            ++black;
            int near = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) near = std::max(near, ink(during, x + dx, y + dy));
            matched += near > 60;
        }
    }
    ASSERT_GT(black, 300);
    EXPECT_GT(matched, black * 95 / 100) << matched << " of " << black;
}

// The middle button, or the left one with Space held, drags the chart: what
// was under the pointer follows it.
TEST_F(ChartViewTest, DraggingWithTheMiddleButtonOrSpacePans) {
    Enter();
    Wheel(QPointF(222, 222), 240);
    struct Case {
        Qt::MouseButton button;
        bool space;
    };
    for (const Case& c : {Case{Qt::MiddleButton, false}, Case{Qt::LeftButton, true}}) {
        SCOPED_TRACE(c.space ? "space" : "middle");
        double re = 0, im = 0;
        Chart()->Chart().GammaAt(200, 200, re, im);
        if (c.space) {
            QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(window_.get(), &space);
        }
        Press(QPointF(200, 200), c.button, QEvent::MouseButtonPress);
        MoveTo(QPointF(230, 210), c.button);
        MoveTo(QPointF(250, 220), c.button);
        Press(QPointF(250, 220), c.button, QEvent::MouseButtonRelease);
        if (c.space) {
            QKeyEvent space(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QApplication::sendEvent(window_.get(), &space);
        }
        double px = 0, py = 0;
        Chart()->Chart().PlaceGamma(re, im, px, py);
        EXPECT_NEAR(px, 250, 1e-6);
        EXPECT_NEAR(py, 220, 1e-6);
    }
    // A left drag without Space does not move the chart.
    const vantorel::ChartView view = Chart()->View();
    Press(QPointF(200, 200), Qt::LeftButton, QEvent::MouseButtonPress);
    MoveTo(QPointF(260, 260), Qt::LeftButton);
    Press(QPointF(260, 260), Qt::LeftButton, QEvent::MouseButtonRelease);
    EXPECT_EQ(Chart()->View(), view);
}

// With frequency labels on, clicking a table row rings its point.
TEST_F(ChartViewTest, ClickingATableRowRingsItsPoint) {
    SetLoads({100, 200, 300}, {25, 50, 100}, {25, 0, -50});
    Item("ViewFrequencyLabels")->trigger();
    ClickTableRow(1);
    EXPECT_EQ(Chart()->Chart().options.markedPoint, 1);
    // 50 + j0 is the centre: dark pixels on the ring, 6.5 pixels out.
    const QImage image = Picture();
    const vantorel::SmithChart& chart = Chart()->Chart();
    int dark = 0;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 2 * M_PI / 16;
        const QColor c = image.pixelColor(static_cast<int>(chart.centerX + 6.5 * std::cos(a)),
                                          static_cast<int>(chart.centerY + 6.5 * std::sin(a)));
        dark += c.lightness() < 120;
    }
    EXPECT_GE(dark, 10);
    ClickTableRow(2);
    EXPECT_EQ(Chart()->Chart().options.markedPoint, 2);
}

}  // namespace
