/*
 * Tests the application's preferences through its shell fixture: defaults on first start, the file
 * written by Event_Close and read by Event_Open, a path that cannot be used, and the Preferences
 * dialog. NewWindow opens a Window1 whose fields show the current defaults. Restart closes the
 * application, rebuilds it on the same preferences folder and opens it again, so a value that
 * survives Restart has gone through the file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "shell/prefs_window.h"
#include "shell_test_support.h"
#include "windows/window1.h"

namespace {

class PrefsTest : public shell_test::ShellFixture {
  protected:
    // Shown at once; the returned pointer destroys the window when reset or at the end of the
    // test.
    std::unique_ptr<Window1> NewWindow() {
        auto window = std::make_unique<Window1>(app.get());
        window->show();
        return window;
    }
    // The named field must exist, since the found pointer is used directly.
    static QString Field(Window1& window, const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    // Quits (writes the preferences) and starts again with the same folder.
    void Restart() {
        app->Event_Close();
        // Read before reset, because PrefsFilePath needs the application that reset destroys;
        // Event_Close runs first so the file is written before that.
        const QString folder = QFileInfo(app->PrefsFilePath()).absolutePath();
        app.reset();
        app = std::make_unique<App>();
        // Set before Event_Open so the new application reads the file the old one wrote.
        app->SetPrefsFolder(folder);
        app->Event_Open();
    }
};

TEST_F(PrefsTest, FirstStartUsesTheDefaultsAndQuitWritesTheFile) {
    app->Settings().setDefaultImpedance(0);
    app->Settings().setDefaultSwr(0);
    // Event_Open replaces the zeroed values with 50 and 2, which the new window shows.
    app->Event_Open();
    auto window = NewWindow();
    EXPECT_EQ(Field(*window, "CharImpedanceTextField"), "50");
    EXPECT_EQ(Field(*window, "SWRCircleTextField"), "2");

    app->Event_Close();
    // The written file must have exactly this size in bytes.
    EXPECT_EQ(QFileInfo(app->PrefsFilePath()).size(), 48035);
}

TEST_F(PrefsTest, DisplayPreviousStepCarriesOverToTheNextStart) {
    app->Event_Open();
    auto window = NewWindow();
    auto* box = window->findChild<QCheckBox*>("CheckBox1");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(app->Settings().displayPreviousStep());
    window.reset();

    Restart();
    EXPECT_TRUE(app->Settings().displayPreviousStep());
    auto next = NewWindow();
    EXPECT_TRUE(next->findChild<QCheckBox*>("CheckBox1")->isChecked());
}

TEST_F(PrefsTest, PreferencesThatCannotBeReadOrWrittenDoNoHarm) {
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(app->PrefsFilePath()));
    app->Settings().setDefaultImpedance(0);
    app->Event_Open();
    EXPECT_EQ(app->Settings().defaultImpedance(), 50);
    EXPECT_EQ(app->Settings().defaultSwr(), 2);
    // Writing fails and reports false, yet no message reaches the user.
    EXPECT_FALSE(app->WritePrefs());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(PrefsTest, DialogChecksStoresAndStaysSingle) {
    app->Event_Open();
    auto older = NewWindow();
    ASSERT_TRUE(app->EditPreferences_Action());
    PrefsWindow* dialog = app->OpenPrefsWindow();
    ASSERT_NE(dialog, nullptr);
    // A second request reuses the open dialog instead of making another.
    app->EditPreferences_Action();
    EXPECT_EQ(app->OpenPrefsWindow(), dialog);
    EXPECT_TRUE(dialog->isModal());
    auto* impedance = dialog->findChild<QLineEdit*>("TextField1");
    auto* swr = dialog->findChild<QLineEdit*>("TextField2");
    auto* ok = dialog->findChild<QPushButton*>("PushButton1");
    EXPECT_EQ(dialog->windowTitle(), "Preferences");
    EXPECT_EQ(dialog->size(), QSize(375, 171));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } controls[] = {
        {"Label1", {42, 35, 135, 20}, "Default Impedance:"},
        {"Label2", {37, 79, 113, 20}, "Default SWR:"},
        {"TextField1", {221, 34, 80, 22}, nullptr},
        {"TextField2", {221, 77, 80, 22}, nullptr},
        {"PushButton1", {221, 131, 80, 20}, "OK"},
        {"PushButton2", {53, 131, 80, 20}, "Cancel"},
    };
    for (const auto& c : controls) {
        auto* control = dialog->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            EXPECT_EQ(button->text(), c.text);
            // Only OK is the default button.
            EXPECT_EQ(button->isDefault(), button == ok) << c.name;
        }
    }
    EXPECT_EQ(impedance->text(), "50");
    EXPECT_EQ(swr->text(), "2");

    struct Case {
        const char* impedance;
        const char* swr;
        const char* message;
    } const refused[] = {
        {"ohms", "1.5", "The default impedance must be larger than zero"},
        {"-5", "0.5", "The default impedance must be larger than zero"},
        {"75", "0.9", "The default SWR must be at least 1"},
    };
    // One message per click, impedance checked first: "-5" with "0.5" reports only the impedance,
    // and "ohms" counts as not larger than zero.
    for (const Case& c : refused) {
        services.messages.clear();
        impedance->setText(c.impedance);
        swr->setText(c.swr);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(services.messages, QStringList{c.message}) << c.impedance << " " << c.swr;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(app->Settings().defaultImpedance(), 50);
        EXPECT_EQ(app->Settings().defaultSwr(), 2);
    }

    impedance->setText("75");
    swr->setText("1.5");
    QTest::mouseClick(ok, Qt::LeftButton);
    // Lets the dialog's closing be processed before checking that none is open.
    shell_test::Settle();
    EXPECT_EQ(app->OpenPrefsWindow(), nullptr);
    EXPECT_EQ(app->Settings().defaultImpedance(), 75);
    EXPECT_EQ(app->Settings().defaultSwr(), 1.5);
    auto newer = NewWindow();
    EXPECT_EQ(Field(*newer, "CharImpedanceTextField"), "75");
    EXPECT_EQ(Field(*newer, "SWRCircleTextField"), "1.5");
    // The older window keeps 50: new defaults reach only windows made afterwards.
    EXPECT_EQ(Field(*older, "CharImpedanceTextField"), "50");

    // Cancel stores nothing.
    app->EditPreferences_Action();
    app->OpenPrefsWindow()->findChild<QLineEdit*>("TextField1")->setText("300");
    QTest::mouseClick(app->OpenPrefsWindow()->findChild<QPushButton*>("PushButton2"),
                      Qt::LeftButton);
    shell_test::Settle();
    EXPECT_EQ(app->OpenPrefsWindow(), nullptr);
    EXPECT_EQ(app->Settings().defaultImpedance(), 75);

    Restart();
    EXPECT_EQ(app->Settings().defaultImpedance(), 75);
    EXPECT_EQ(app->Settings().defaultSwr(), 1.5);
}

}  // namespace
