// The one settings object: each setting lands in its own file and is read
// back by a later run; every change is signalled once; the application hands
// the same object to its windows and their editors.
#include "platform/app_settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "commands/menu_bar.h"
#include "shell/app.h"
#include "windows/document_windows.h"
#include "windows/smith_chart_class.h"
#include "windows/window1.h"

namespace {

using Aid = AppSettings::Aid;

TEST(AppSettings, IniSettingsSurviveARunAndEachChangeIsSignalledOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Vantorel.conf"));
    AppSettings settings(file);
    QSignalSpy aids(&settings, &AppSettings::chartAidsChanged);
    QSignalSpy tuning(&settings, &AppSettings::tuningChanged);
    QSignalSpy defaults(&settings, &AppSettings::defaultsChanged);

    settings.setAid(Aid::QArcs, true);
    settings.setAid(Aid::QArcs, true);  // no change, no signal
    settings.setQValues({0.3, 3});
    settings.setQValues({});  // refused: an empty list draws nothing
    EXPECT_EQ(aids.count(), 2);
    settings.setTuningRule(vantorel::ParseTuningRule("E12"));
    settings.setTuningSlidersShown(true);
    EXPECT_EQ(tuning.count(), 2);
    settings.setDefaultImpedance(75);
    settings.setDefaultImpedance(75);
    EXPECT_EQ(defaults.count(), 1);

    AppSettings later(file);
    EXPECT_TRUE(later.isAidOn(Aid::QArcs));
    EXPECT_FALSE(later.isAidOn(Aid::OtherGrid));
    EXPECT_EQ(later.chartAids().qValues, (std::vector<double>{0.3, 3}));
    EXPECT_EQ(later.chartAids().markedPoint, -1);
    EXPECT_EQ(vantorel::TuningRuleName(later.tuningRule()), "E12");
    EXPECT_TRUE(later.tuningSlidersShown());
    // The preferences file's values never go into the INI file: the
    // preferences file keeps them, in its own layout.
    EXPECT_EQ(later.defaultImpedance(), 50);

    // Moved to another file, the object reads that file's settings.
    settings.SetIniFile(dir.filePath(QStringLiteral("other.conf")));
    EXPECT_FALSE(settings.isAidOn(Aid::QArcs));
    EXPECT_EQ(vantorel::TuningRuleName(settings.tuningRule()), "1 %");
}

TEST(AppSettings, TheApplicationHandsOneObjectToItsWindowsAndEditors) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    App app;
    app.Settings().SetIniFile(dir.filePath(QStringLiteral("Vantorel.conf")));
    Window1 first(&app);
    Window1 second(&app);
    EXPECT_EQ(&first.Settings(), &app.Settings());
    // A reading aid switched in one window reaches the other at once.
    first.Menus()->Item(QStringLiteral("ViewQArcs"))->trigger();
    EXPECT_TRUE(second.Canvas()->Chart().options.qArcs);
    EXPECT_TRUE(second.Menus()->Item(QStringLiteral("ViewQArcs"))->isChecked());
}

// The application's document windows open at the size the last one closed
// at when that was larger than designed; one closed at the designed size
// lets the next open at the designed size again. A window made on its own
// keeps the designed size whatever was remembered.
TEST(AppSettings, DocumentWindowsOpenAtTheSizeTheLastOneClosedAt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    App app;
    app.Settings().SetIniFile(dir.filePath(QStringLiteral("Vantorel.conf")));
    const auto closeWindow = [](Window1* window) {
        QPointer<Window1> guard(window);
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    };

    Window1* first = DocumentWindows::Create(app);
    const QSize designed = first->size();
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    const QSize larger = designed + QSize(300, 200);
    first->resize(larger);
    closeWindow(first);
    EXPECT_EQ(app.Settings().documentWindowSize(), larger);

    Window1* second = DocumentWindows::Create(app);
    EXPECT_EQ(second->size(), larger);
    Window1 alone(&app);
    EXPECT_EQ(alone.size(), designed);
    second->resize(designed);
    closeWindow(second);
    EXPECT_FALSE(app.Settings().documentWindowSize().isValid());
    Window1* third = DocumentWindows::Create(app);
    EXPECT_EQ(third->size(), designed);
    delete third;
}

}  // namespace
