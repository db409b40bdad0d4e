/*
 * Runs a per-document window that lists markers, adds them by typed frequency or at the marked
 * point, and removes the selected one. The window keeps no marker list of its own. Every action
 * goes to the DocumentView, whose signals then call Refresh, FollowSelection or EnableButtons
 * here. Refresh rebuilds the whole table from the view's markers at the selected step. The
 * refreshing_ flag stops the table's selection signal from writing back to the view while this
 * code itself moves the selection. ShowFor reuses the owner's existing window.
 */
#include "windows/marker_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chart/marker_readout.h"
#include "document/document.h"
#include "text/number_text.h"
#include "windows/document_view.h"
#include "windows/place_beside.h"

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// A top-level window with owner as its Qt parent, so it is destroyed along with owner.
MarkerWindow::MarkerWindow(DocumentView& view, QWidget& owner)
    : QWidget(&owner, Qt::Window), view_(view), owner_(owner) {
    setObjectName(QStringLiteral("MarkerWindow"));

    frequencyField_ = new QLineEdit(this);
    frequencyField_->setObjectName(QStringLiteral("MarkerFrequencyField"));
    frequencyField_->setPlaceholderText(QStringLiteral("MHz"));
    addButton_ = new QPushButton(QStringLiteral("Add"), this);
    addButton_->setObjectName(QStringLiteral("MarkerAddButton"));
    addRowButton_ = new QPushButton(QStringLiteral("Add Selected Row"), this);
    addRowButton_->setObjectName(QStringLiteral("MarkerAddRowButton"));
    removeButton_ = new QPushButton(QStringLiteral("Remove"), this);
    removeButton_->setObjectName(QStringLiteral("MarkerRemoveButton"));
    stepLabel_ = new QLabel(this);
    stepLabel_->setObjectName(QStringLiteral("MarkerStepLabel"));

    // The header texts come from the readout code, so they line up column for column with the
    // cells that MarkerCellTexts returns.
    const auto headings = vantorel::MarkerHeadings();
    table_ = new QTableWidget(0, vantorel::kMarkerColumnCount, this);
    table_->setObjectName(QStringLiteral("MarkerTable"));
    for (int c = 0; c < vantorel::kMarkerColumnCount; ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(Text(headings[c])));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The table is read-only and selects one whole row at a time, and a row number is a marker
    // index.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel(QStringLiteral("Frequency:"), this));
    entry->addWidget(frequencyField_);
    entry->addWidget(addButton_);
    entry->addWidget(addRowButton_);
    entry->addWidget(removeButton_);
    entry->addStretch(1);
    entry->addWidget(stepLabel_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(entry);
    column->addWidget(table_, 1);

    connect(addButton_, &QPushButton::clicked, this, &MarkerWindow::AddTyped);
    connect(frequencyField_, &QLineEdit::returnPressed, this, &MarkerWindow::AddTyped);
    connect(frequencyField_, &QLineEdit::textChanged, this, &MarkerWindow::EnableButtons);
    // Places a marker at the marked point's frequency, read from set 0 of the full store. The
    // check rules out a store with no sets and a point index out of range.
    connect(addRowButton_, &QPushButton::clicked, this, [this] {
        const vantorel::DataSetStore& store = view_.doc().Store();
        const int row = view_.markedPoint();
        if (store.HighestSet() >= 0 && row >= 0 && static_cast<size_t>(row) < store.PointCount())
            view_.addMarker(store.Freqs(0)[row]);
    });
    connect(removeButton_, &QPushButton::clicked, this,
            [this] { view_.removeMarker(view_.selectedMarker()); });
    // Delete or Backspace in the table removes the selected marker, as
    // Remove does.
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}) {
        // A widget shortcut, so these keys act only while the table has focus and do not reach the
        // frequency field, where Backspace edits the text.
        auto* remove = new QShortcut(key, table_, nullptr, nullptr, Qt::WidgetShortcut);
        connect(remove, &QShortcut::activated, removeButton_, &QPushButton::click);
    }
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        // A selection moved by Refresh or FollowSelection must not be echoed back to the view as a
        // user choice.
        if (refreshing_) return;
        const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
        // Selection is single, so the first range's top row is the marker's index; an empty
        // selection clears the view's choice with -1.
        view_.setSelectedMarker(ranges.isEmpty() ? -1 : ranges.front().topRow());
    });

    for (auto signal : {&DocumentView::markersChanged, &DocumentView::repaint})
        connect(&view_, signal, this, &MarkerWindow::Refresh);
    connect(&view_, &DocumentView::selectedStepChanged, this, &MarkerWindow::Refresh);
    connect(&view_, &DocumentView::markedPointChanged, this, &MarkerWindow::EnableButtons);
    connect(&view_, &DocumentView::selectedMarkerChanged, this, &MarkerWindow::FollowSelection);
    connect(&owner_, &QWidget::windowTitleChanged, this, &MarkerWindow::FollowTitle);
    FollowTitle();
    Refresh();
    resize(760, 300);
}

MarkerWindow* MarkerWindow::ShowFor(QWidget& owner, DocumentView& view) {
    auto* window = owner.findChild<MarkerWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new MarkerWindow(view, owner);
        // The window is placed only when it is made, so a window the user has moved keeps its
        // place when shown again.
        PlaceNewWindow(*window, owner);
    }
    window->Refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void MarkerWindow::Refresh() {
    const vantorel::Document& doc = view_.doc();
    const int step = view_.selectedStep();
    const std::vector<double>& markers = view_.markers();
    refreshing_ = true;
    // All rows are rebuilt on every refresh; marker k is shown as number k + 1.
    table_->setRowCount(static_cast<int>(markers.size()));
    for (size_t k = 0; k < markers.size(); ++k) {
        const vantorel::MarkerReading m =
            vantorel::ReadMarker(doc.Store(), step, doc.CharacteristicImpedance(), markers[k]);
        const int number = static_cast<int>(k) + 1;
        const auto cells = vantorel::MarkerCellTexts(number, m);
        const auto exact = vantorel::MarkerCellExactTexts(m);
        for (int c = 0; c < vantorel::kMarkerColumnCount; ++c) {
            auto* item = new QTableWidgetItem(Text(cells[c]));
            item->setToolTip(Text(exact[c]));
            // Column 0 holds the marker number; the other columns are values and are
            // right-aligned.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(k), c, item);
        }
    }
    table_->resizeColumnsToContents();
    refreshing_ = false;
    // Rebuilding the rows can leave the table's selection out of step with the view;
    // FollowSelection puts it back from the view.
    FollowSelection();
    stepLabel_->setText(QStringLiteral("Step %1").arg(step));
    EnableButtons();
}

void MarkerWindow::FollowSelection() {
    const int selected = view_.selectedMarker();
    // Guarded, because selectRow and clearSelection fire itemSelectionChanged, which would
    // otherwise call setSelectedMarker.
    refreshing_ = true;
    if (selected < 0)
        table_->clearSelection();
    else
        table_->selectRow(selected);
    refreshing_ = false;
    EnableButtons();
}

void MarkerWindow::EnableButtons() {
    // Both add buttons need room: fewer markers than kMaxMarkers.
    const bool room = view_.markers().size() < vantorel::kMaxMarkers;
    // Add is enabled only while the field's text reads as a marker frequency.
    addButton_->setEnabled(room && vantorel::IsMarkerFrequency(vantorel::LenientRead(
                                       frequencyField_->text().toStdString())));
    addRowButton_->setEnabled(room && view_.markedPoint() >= 0);
    removeButton_->setEnabled(view_.selectedMarker() >= 0);
}

void MarkerWindow::AddTyped() {
    // Typed in MHz, read as every field of the program reads numbers.
    const double fMHz = vantorel::LenientRead(frequencyField_->text().toStdString());
    // The field is cleared only when the view accepts the marker, so a rejected entry stays to be
    // corrected.
    if (view_.addMarker(fMHz)) frequencyField_->clear();
}

void MarkerWindow::FollowTitle() {
    QString title = owner_.windowTitle();
    // Qt's "[*]" modified placeholder is dropped, so the title reads "Markers - " followed by the
    // owner's shown title.
    title.remove(QStringLiteral("[*]"));
    setWindowTitle(QStringLiteral("Markers - ") + title);
}
