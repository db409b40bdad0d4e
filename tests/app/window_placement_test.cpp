#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "commands/menu_bar.h"
#include "windows/band_plot_window.h"
#include "windows/marker_window.h"
#include "windows/tolerance_window.h"
#include "windows/window1.h"

namespace {

// Two screens side by side, the second one smaller than the band plot's
// height allows beside a document window.
constexpr char kScreens[] = R"({"screens": [
  {"name": "left", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96},
  {"name": "right", "x": 1024, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96}]})";

// Runs in a test process of its own whose offscreen platform has the two
// screens above (see the test below): the document window on the right
// screen, near its top-left corner.
TEST(WindowPlacementChild, DISABLED_TwoScreens) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    QScreen* right = QGuiApplication::screens()[1];
    const QRect area = right->availableGeometry();
    ASSERT_EQ(area, QRect(1024, 0, 1280, 800));
    Window1 window;
    window.move(1034, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.screen(), right);
    std::vector<double> f{14.0, 14.2, 14.35}, r{40, 50, 60}, x{-10, 0, 10};
    window.UpdatePoints(f, r, x);
    for (const char* item : {"ViewBandPlot", "ToolsTolerance", "ViewMarkers"})
        window.Menus()->Item(QLatin1String(item))->trigger();
    QApplication::processEvents();
    const QList<QWidget*> shown = {window.findChild<BandPlotWindow*>(),
                                   window.findChild<ToleranceWindow*>(),
                                   window.findChild<MarkerWindow*>()};
    for (QWidget* w : shown) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << w->frameGeometry().x() << "," << w->frameGeometry().y();
    }
    // Where there is room beside the document window, nothing of it is
    // covered: the tolerance window fits to its right.
    EXPECT_FALSE(window.frameGeometry().intersects(shown[1]->frameGeometry()));
}

TEST(WindowPlacement, NewWindowsOnTheDocumentWindowsScreen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(kScreens);
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + config.fileName());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=WindowPlacementChild.DISABLED_TwoScreens")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_NE(output.indexOf(QStringLiteral("[  PASSED  ] 1 test")), -1) << output.toStdString();
}

}  // namespace
