/*
 * Sets up one shown Window1 with ScriptedServices installed, gives tests user-like access to its
 * transformation list and menus, and removes every window afterwards. The row helpers all reach
 * the list through List() by object name, between SetUp and TearDown.
 */
#include "editors_test_support.h"

#include <QTest>

#include "commands/menu_bar.h"

namespace editors_test {

void EditorsFixture::SetUp() {
    vantorel::ModalServices::Install(&services);
    window = std::make_unique<Window1>();
    window->show();
}

void EditorsFixture::TearDown() {
    // Any other top-level window a test left open is closed first, and its deferred deletion runs
    // before the main window is destroyed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window.get() && w->isWindow()) w->close();
    Settle();
    window.reset();
    Settle();
    // Uninstalled only after every window is gone, since the installed object is a member of this
    // fixture.
    vantorel::ModalServices::Install(nullptr);
}

QListWidget* EditorsFixture::List() const {
    auto* list = window->findChild<QListWidget*>(QStringLiteral("TransformationsListbox"));
    EXPECT_NE(list, nullptr);
    return list;
}

void EditorsFixture::ClickRow(int row) const {
    QListWidget* list = List();
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The single click before the double-click gives the same press sequence a user's double-click
// makes.
void EditorsFixture::DoubleClickRow(int row) const {
    QListWidget* list = List();
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList EditorsFixture::RowTexts() const {
    QStringList texts;
    QListWidget* list = List();
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

void EditorsFixture::Trigger(const char* item) const {
    window->Menus()->UpdateEnabling();
    window->Menus()->Item(QString::fromLatin1(item))->trigger();
}

void EditorsFixture::AddElements(const std::vector<vantorel::Element>& elements) const {
    for (const auto& e : elements) window->UpdateTransformation(-1, e.type, e.value, e.value2);
}

void EditorsFixture::Settle() {
    // Deferred deletions are sent before and after processing events, because processing can post
    // new ones, such as a closed window's deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace editors_test
