// Bad input through the real widgets: typed text, extreme results, pointer
// positions on tiny charts, oversized load lists and endless input to the
// command-line tool. Each case must end, keep the window usable and keep
// the user's loads.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "shell/app.h"
#include "shell_test_support.h"
#include "windows/load_data_window.h"
#include "windows/smith_chart_class.h"
#include "windows/transformation_edit_window.h"
#include "windows/window1.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class RobustnessTest : public shell_test::ShellFixture {
  protected:
    void SetUp() override {
        shell_test::ShellFixture::SetUp();
        window_ = new Window1(app.get());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }

    template <typename T>
    T* Find(const char* name) const {
        T* widget = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Retype(const char* fieldName, const QString& text) {
        Retype(Find<QLineEdit>(fieldName), text);
    }
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // Key presses carrying the text, so characters beyond ASCII come in
        // as a keyboard would send them.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
    }

    QString Cell(int row, int column) const {
        return Find<QTableView>("PointsListbox")->model()->index(row, column).data().toString();
    }

    void MoveTo(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    Window1* window_ = nullptr;
};

// Typing Z0 character by character passes through every prefix of the text;
// none of them may cost the loads, which are held normalised to Z0.
TEST_F(RobustnessTest, TypedCharacteristicImpedanceNeverCostsTheLoads) {
    std::vector<double> f{7, 14}, r{50, 1e-20}, x{-25, 1e20};
    window_->UpdatePoints(f, r, x);
    window_->UpdateTransformation(-1, 1, 100, 0);
    const QString texts[] = {
        "",
        "-",
        "0",
        "-0",
        "1e308",
        "-1e308",
        "1e-320",
        "-1e-320",
        "nan",
        "inf",
        QString(500, QLatin1Char('9')),
        "0." + QString(400, QLatin1Char('0')) + "1",
        QString::fromUtf8("５０Ω"),
        "75 ohms",
    };
    for (const QString& text : texts) {
        Retype("CharImpedanceTextField", text);
        EXPECT_FALSE(window_->Canvas()->grab().isNull());
        Retype("CharImpedanceTextField", "50");
        EXPECT_EQ(window_->Doc().CharacteristicImpedance(), 50) << text.left(20).toStdString();
        const vantorel::DataSet loads = window_->Doc().Loads();
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_NEAR(loads.resistances[0], 50, 1e-12) << text.left(20).toStdString();
        EXPECT_NEAR(loads.reactances[0], -25, 1e-12) << text.left(20).toStdString();
        EXPECT_NEAR(loads.resistances[1], 1e-20, 1e-32) << text.left(20).toStdString();
        EXPECT_NEAR(loads.reactances[1], 1e20, 1e8) << text.left(20).toStdString();
        EXPECT_EQ(Cell(0, 1), "50.0000") << text.left(20).toStdString();
    }
}

// A Z0 or SWR circle the document cannot take is refused when the user
// leaves the field, as Preferences refuses its defaults: one message naming
// what is allowed, and the field shows the value in force again, the value
// the chart, the table and a saved file use.
TEST_F(RobustnessTest, BadZ0OrSwrCircleIsRefusedAndTheValueInForceShown) {
    std::vector<double> f = {100}, r = {25}, x = {10};
    window_->UpdatePoints(f, r, x);
    auto* list = Find<QListWidget>("TransformationsListbox");
    struct Case {
        const char* field;
        const char* typed;
        const char* message;  // empty: taken
        // Pasted whole: typed key by key, "1e-32" on the way would be a
        // usable Z0 and be applied as the design applies a typed Z0.
        bool pasted = false;
    };
    const Case cases[] = {
        {"CharImpedanceTextField", "0", "The characteristic impedance must be larger than zero"},
        {"CharImpedanceTextField", "-50", "The characteristic impedance must be larger than zero"},
        {"CharImpedanceTextField", "", "The characteristic impedance must be larger than zero"},
        {"CharImpedanceTextField", "inf", "The characteristic impedance must be larger than zero"},
        {"CharImpedanceTextField", "1e-320", "1e-320 ohms", true},  // the loads would not survive
        {"SWRCircleTextField", "0.5", "The SWR circle must be at least 1"},
        {"SWRCircleTextField", "0", "The SWR circle must be at least 1"},
        {"SWRCircleTextField", "nan", "The SWR circle must be at least 1"},
        {"SWRCircleTextField", "1", ""},
        {"CharImpedanceTextField", "75", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " '" << c.typed << "'");
        auto* field = Find<QLineEdit>(c.field);
        const double z0 = window_->Doc().CharacteristicImpedance();
        const double swr = window_->Doc().SwrCircle();
        const QString shown = field->text();
        services.messages.clear();
        if (c.pasted) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else {
            Retype(field, QString::fromLatin1(c.typed));
        }
        QTest::keyClick(field, Qt::Key_Tab);  // leaves the field
        if (*c.message == '\0') {
            EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
            EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
            continue;
        }
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_TRUE(services.messages[0].contains(QString::fromLatin1(c.message)))
            << services.messages[0].toStdString();
        EXPECT_EQ(field->text(), shown);
        EXPECT_EQ(window_->Doc().CharacteristicImpedance(), z0);
        EXPECT_EQ(window_->Doc().SwrCircle(), swr);
        // Going back into the field and out again asks nothing more.
        field->setFocus();
        list->setFocus();
        EXPECT_EQ(services.messages.size(), 1);
    }
    EXPECT_EQ(window_->Doc().SwrCircle(), 1);
    EXPECT_EQ(window_->Doc().CharacteristicImpedance(), 75);
}

// Every kind of element with every kind of number typed into the editor's
// fields: the calculated values show, Apply stores what was typed and the
// window redraws.
TEST_F(RobustnessTest, TransformationEditorTakesAnyTypedNumber) {
    std::vector<double> f{14, 0}, r{0, 50}, x{0, -25};
    window_->UpdatePoints(f, r, x);
    auto* editor = new TransformationEditWindow();
    editor->init(window_, 50, 0, -1);
    auto* kind = editor->findChild<QComboBox*>("PopupMenu1");
    auto* apply = editor->findChild<QPushButton*>("PushButton1");
    auto* shown = editor->findChild<QLabel*>("StaticText5");
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {"0", 0},
        {"-0", 0},
        {"1e308", 1e308},
        {"-1e308", -1e308},
        {"1e-320", 1e-320},
        {"nan", 0},
        {"inf", 0},
        {QString(400, QLatin1Char('9')), kInf},
    };
    for (int k = 0; k < 9; ++k) {
        kind->setCurrentIndex(k);
        for (const auto& c : cases) {
            for (const char* field : {"TextField1", "TextField2", "TextField3"}) {
                Retype(editor->findChild<QLineEdit*>(field), c.text);
            }
            QTest::mouseClick(apply, Qt::LeftButton);
            EXPECT_FALSE(shown->text().isEmpty());
            int type = -1;
            double value = -1, value2 = -1;
            ASSERT_TRUE(window_->GetTransformationInfo(0, type, value, value2));
            EXPECT_EQ(type, k);
            EXPECT_EQ(value, c.value) << c.text.left(12).toStdString();
            EXPECT_EQ(value2, c.value) << c.text.left(12).toStdString();
            EXPECT_EQ(window_->Doc().TestFreq(0), c.value);
            EXPECT_FALSE(window_->Canvas()->grab().isNull());
        }
    }
    EXPECT_EQ(window_->Doc().ElementCount(), 1);
}

// Every chart setting over results that hold NaN, infinities, huge values,
// negative and duplicate frequencies, with every SWR circle a user can type
// (a huge one has a radius near the chart's, a NaN one must still end).
TEST_F(RobustnessTest, ExtremeResultsAndCirclesPaintAndTabulate) {
    std::vector<double> f{14, 14, -5, 1e308, kInf, 0};
    std::vector<double> r{0, 50, 50, 1e308, kInf, -50};
    std::vector<double> x{0, 0, 0, -1e308, std::nan(""), 0};
    window_->UpdatePoints(f, r, x);
    // Every kind, with zero, negative and huge values: 0 + j0 in shunt and a
    // zero frequency give NaN.
    const double values[][2] = {{100, 0}, {0, 0},     {-3, 0}, {1e308, 0}, {50, 0},
                                {50, -1}, {0, 1e308}, {50, 0}, {-50, 2}};
    for (int kind = 0; kind < 9; ++kind) {
        window_->UpdateTransformation(-1, kind, values[kind][0], values[kind][1]);
    }
    QListWidget* list = window_->TransformationsList();
    ASSERT_EQ(list->count(), 10);

    QComboBox* chartType = Find<QComboBox>("ChartTypePopup");
    QComboBox* valueType = Find<QComboBox>("ResTypePopup");
    QCheckBox* previous = Find<QCheckBox>("CheckBox1");
    bool sawNonFinite = false;
    for (const char* swr : {"1", "1e308", "inf", "nan", "-3", "1.0000001"}) {
        Retype("SWRCircleTextField", swr);
        for (int chart = 0; chart < 2; ++chart) {
            chartType->setCurrentIndex(chart);
            valueType->setCurrentIndex(chart);
            previous->setChecked(chart == 0);
            for (int step : {1, 9}) {
                const QRect rect = list->visualItemRect(list->item(step));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                EXPECT_FALSE(window_->Canvas()->grab().isNull()) << swr << " step " << step;
                for (int row = 0; row < 6; ++row) {
                    for (int column = 0; column < 4; ++column) {
                        const QString text = Cell(row, column);
                        EXPECT_FALSE(text.isEmpty()) << row << "," << column;
                        sawNonFinite |= text.contains("nan") || text.contains("inf");
                    }
                }
            }
        }
    }
    EXPECT_TRUE(sawNonFinite);
}

// The pointer at every edge pixel of charts down to no pixels at all, and
// at the right end of the axis, where the readout divides 0 by 0.
TEST_F(RobustnessTest, PointerAtEveryEdgeOfTinyCharts) {
    std::vector<double> f{14}, r{50}, x{25};
    window_->UpdatePoints(f, r, x);
    // The window does not shrink below its minimum, and the chart keeps a
    // usable size there.
    window_->resize(1, 1);
    QApplication::processEvents();
    EXPECT_GT(window_->Canvas()->width(), 100);
    EXPECT_GT(window_->Canvas()->height(), 100);

    SmithChartClass* chart = window_->Canvas();
    QLabel* readout = Find<QLabel>("StaticText1");
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(2, 3), QSize(7, 1), QSize(444, 444)}) {
        chart->setGeometry(chart->x(), chart->y(), size.width(), size.height());
        EXPECT_EQ(chart->grab().isNull(), size.isEmpty()) << size.width();
        const vantorel::SmithChart& c = chart->Chart();
        std::vector<QPoint> points{
            {static_cast<int>(c.centerX + c.zeroRadius), static_cast<int>(c.centerY)}};
        for (int px = -1; px <= size.width(); ++px)
            points.push_back({px, -1}), points.push_back({px, size.height()});
        for (int py = 0; py < size.height(); ++py)
            points.push_back({-1, py}), points.push_back({size.width(), py});
        for (int px = 0; px < size.width(); px += std::max(1, size.width() / 8)) {
            points.push_back({px, 0});
            points.push_back({px, size.height() - 1});
        }
        for (QPoint p : points) {
            MoveTo(chart, p);
            window_->Timer1_Action();
            EXPECT_FALSE(readout->text().isEmpty()) << size.width() << " " << p.x() << "," << p.y();
        }
        chart->repaint();
        // The picture copy and the printout of a chart this size.
        window_->EditCopyGraph_Action();
        EXPECT_EQ(services.clipboard.isNull(), size.isEmpty()) << size.width();
        if (size.isEmpty()) {
            window_->FilePrint_Action();
            EXPECT_GT(QFileInfo(services.printPath).size(), 0);
        }
    }
}

// More rows than a document file can hold: the editor hands them all over,
// the table shows them, and a save that cannot hold them says so and keeps
// the changes.
TEST_F(RobustnessTest, MoreLoadsThanADocumentHolds) {
    constexpr size_t kRows = 40000;
    std::vector<double> f(kRows), r(kRows, 50), x(kRows, 0);
    for (size_t i = 0; i < kRows; ++i) f[i] = static_cast<double>(kRows - i);
    auto* editor = new LoadDataWindow();
    editor->init(window_, f, r, x);
    QTest::mouseClick(editor->findChild<QPushButton*>("PushButton1"), Qt::LeftButton);
    ASSERT_EQ(window_->Doc().Loads().size(), kRows);
    EXPECT_EQ(Find<QTableView>("PointsListbox")->model()->rowCount(), static_cast<int>(kRows));
    EXPECT_EQ(Cell(0, 0), "1");
    EXPECT_FALSE(window_->grab().isNull());

    const QString file = dir.filePath("big.vtdc");
    EXPECT_FALSE(window_->SaveToFile(file));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.front().contains("32767"))
        << services.messages.front().toStdString();
    EXPECT_TRUE(window_->Doc().IsDirty());
    EXPECT_FALSE(QFile::exists(file));
}

// Standard input that never ends: the tool reads no more than a document
// can use and finishes. `timeout` turns a hang into a failure.
TEST(RobustnessCli, EndlessStandardInputIsReadOnlyAsFarAsADocumentGoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string cli = VANTOREL_CLI_PATH;
    const std::string svg = dir.filePath("zero.svg").toStdString();
    auto status = [](const std::string& command) {
        const int raw = std::system(("timeout 120 " + command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    // All zero bytes are a document with no loads and no elements.
    EXPECT_EQ(status(cli + " render - -o '" + svg + "' < /dev/zero"), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(svg)));
    EXPECT_EQ(status(cli + " table - < /dev/zero"), 0);
    EXPECT_EQ(status(cli + " info - < /dev/zero"), 0);
}

}  // namespace
