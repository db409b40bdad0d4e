/*
 * Keeps an editor's window title in step with a document window's title. A Follower, a direct
 * child of the editor found again by its object name, filters the document window's title changes
 * and reapplies Compose of the base text and that title. Follow deletes any earlier follower
 * first, so an editor has one at a time. Refresh reapplies it on demand.
 */
#include "windows/editor_titles.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace editor_titles {

namespace {

// FollowerOf finds the editor's follower by this name, so Follow can replace it.
const QString kFollowerName = QStringLiteral("DocumentTitleFollower");

// Lives as a child of the editor and watches the document window.
class Follower : public QObject {
  public:
    Follower(QWidget& editor, QWidget* documentWindow, std::function<QString()> base)
        : QObject(&editor), editor_(editor), document_(documentWindow), base_(std::move(base)) {
        setObjectName(kFollowerName);
        if (documentWindow != nullptr) documentWindow->installEventFilter(this);
        Apply();
    }
    ~Follower() override {
        if (document_) document_->removeEventFilter(this);
    }

    void Apply() {
        const QString title = Compose(base_(), document_);
        // A window without a document keeps the title it has.
        if (!title.isEmpty()) editor_.setWindowTitle(title);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == document_ && event->type() == QEvent::WindowTitleChange) Apply();
        // False lets the title change still reach the document window.
        return false;
    }

  private:
    QWidget& editor_;
    // Becomes null if the document window is destroyed first, so the destructor then skips
    // removeEventFilter.
    QPointer<QWidget> document_;
    std::function<QString()> base_;
};

Follower* FollowerOf(QWidget& editor) {
    return static_cast<Follower*>(
        editor.findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly));
}

}  // namespace

QString Compose(const QString& base, const QWidget* documentWindow) {
    if (documentWindow == nullptr) return base;
    QString document = documentWindow->windowTitle();
    // Qt's placeholder for the changed mark is no part of the name.
    document.remove(QStringLiteral("[*]"));
    if (document.isEmpty()) return base;
    // Base "Load Impedances" with title "match.vtdc[*]" gives "Load Impedances — match.vtdc".
    return base.isEmpty() ? document : base + QStringLiteral(" \u2014 ") + document;
}

void Follow(QWidget& editor, QWidget* documentWindow, std::function<QString()> base) {
    // Deleting the old follower removes its event filter through its destructor; null deletes
    // nothing.
    delete FollowerOf(editor);
    new Follower(editor, documentWindow, std::move(base));
}

void Refresh(QWidget& editor) {
    if (Follower* follower = FollowerOf(editor)) follower->Apply();
}

}  // namespace editor_titles
