#include "shell/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

// Where in the document a contents entry leads.
constexpr int kBlockRole = Qt::UserRole;

}  // namespace

HelpWindow::HelpWindow(const QString& manualFile, std::function<void()> openPdf, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Vantorel Help"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links within the manual stay here; the few to files or the web go to
    // the desktop.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(manualFile).absoluteFilePath()));

    contents_ = new QTreeWidget(this);
    contents_->setObjectName(QStringLiteral("HelpContents"));
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);

    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("HelpSearchField"));
    searchField_->setPlaceholderText(QStringLiteral("Search the manual"));
    searchField_->setClearButtonEnabled(true);
    searchStatus_ = new QLabel(this);
    searchStatus_->setObjectName(QStringLiteral("HelpSearchStatus"));
    pdfButton_ = new QPushButton(QStringLiteral("Open PDF for Printing"), this);
    pdfButton_->setObjectName(QStringLiteral("HelpOpenPdfButton"));
    pdfButton_->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(searchField_, 1);
    bar->addWidget(searchStatus_);
    bar->addWidget(pdfButton_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 620});
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(splitter, 1);
    resize(860, 640);

    FillContents();
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->data(0, kBlockRole).toInt()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ShowSection(item->data(0, kBlockRole).toInt()); });
    connect(searchField_, &QLineEdit::returnPressed, this,
            [this] { FindNext(searchField_->text()); });
    connect(searchField_, &QLineEdit::textChanged, searchStatus_, &QLabel::clear);
    connect(pdfButton_, &QPushButton::clicked, this, std::move(openPdf));
}

void HelpWindow::FillContents() {
    contents_->clear();
    QTreeWidgetItem* chapter = nullptr;
    const QTextDocument* document = browser_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString title = block.text().simplified();
        if (level < 1 || level > 3 || title.isEmpty()) continue;
        // The manual's own title heads the page, not the contents.
        if (level == 1) continue;
        QTreeWidgetItem* item = nullptr;
        if (level == 2 || chapter == nullptr) {
            item = new QTreeWidgetItem(contents_, {title});
            chapter = item;
        } else {
            item = new QTreeWidgetItem(chapter, {title});
        }
        item->setData(0, kBlockRole, block.position());
    }
}

void HelpWindow::ShowSection(int index) {
    const QTextBlock block = browser_->document()->findBlock(index);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    browser_->setTextCursor(cursor);
    const QRectF where = browser_->document()->documentLayout()->blockBoundingRect(block);
    browser_->verticalScrollBar()->setValue(static_cast<int>(where.top()));
}

bool HelpWindow::FindNext(const QString& text) {
    if (text.isEmpty()) {
        searchStatus_->clear();
        return false;
    }
    int places = 0;
    const QTextDocument* document = browser_->document();
    for (QTextCursor c = document->find(text); !c.isNull(); c = document->find(text, c)) ++places;
    bool found = browser_->find(text);
    if (!found) {
        // Past the last place: once more from the top.
        browser_->moveCursor(QTextCursor::Start);
        found = browser_->find(text);
    }
    searchStatus_->setText(
        found ? (places == 1 ? QStringLiteral("1 place") : QStringLiteral("%1 places").arg(places))
              : QStringLiteral("Not found"));
    return found;
}
