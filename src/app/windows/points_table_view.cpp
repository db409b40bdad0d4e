#include "windows/points_table_view.h"

#include <QHeaderView>
#include <algorithm>

namespace {
// Rows looked at for a column's width: a sweep's numbers have much the
// same length all along, so a sample finds the widest.
constexpr int kSampleRows = 64;
}  // namespace

PointsTableView::PointsTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only when the columns are wider than the table, which they never are
    // while their texts fit the designed shares.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed row heights keep a refill of tens of thousands of rows cheap:
    // the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (!fitting_ && column >= 0 && column < kColumns) userSized_[column] = true;
    });
}

void PointsTableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitColumns();
}

int PointsTableView::ContentWidth(int column) const {
    const QAbstractItemModel* m = model();
    const int rows = m->rowCount();
    // The longest text by characters: the numbers are made of digits of
    // one width, so it is also the widest.
    const QString heading = m->headerData(column, Qt::Horizontal).toString();
    const QFontMetrics metrics(font());
    // The heading's own width when it wraps: its longest word. On one line
    // it counts among the texts.
    int headingWidth = 0;
    QString longest;
    if (wrapsHeadings_) {
        for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            headingWidth = std::max(headingWidth, metrics.horizontalAdvance(word));
    } else {
        longest = heading;
    }
    const auto consider = [&](int row) {
        const QString text = m->data(m->index(row, column)).toString();
        if (text.size() > longest.size()) longest = text;
    };
    const int step = std::max(1, rows / kSampleRows);
    for (int row = 0; row < rows; row += step) consider(row);
    if (rows > 0) consider(rows - 1);
    const int top = std::max(0, rowAt(0));
    const int bottom = rowAt(viewport()->height() - 1);
    for (int row = top; row < rows && (bottom < 0 || row <= bottom); ++row) consider(row);
    // The cell's own margins, as the item delegate lays text out, and a
    // digit for a longer text the sample missed (none is missed when every
    // row was looked at, and five columns have no pixel to spare); the
    // heading's margins, as the header lays it out.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const bool sampled = step > 1;
    const int spare = !wrapsHeadings_ || sampled ? metrics.horizontalAdvance(QLatin1Char('0')) : 0;
    const int cells = metrics.horizontalAdvance(longest) + spare + margins + 2;
    if (!wrapsHeadings_) return cells;
    const int headerMargins =
        2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    return std::max(cells, headingWidth + headerMargins);
}

void PointsTableView::WrapHeadings(bool wrap) {
    if (wrap == wrapsHeadings_) return;
    wrapsHeadings_ = wrap;
    QHeaderView* header = horizontalHeader();
    // Elided text would be cut before it could wrap.
    header->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    header->setDefaultAlignment(wrap ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap)
                                     : Qt::Alignment(Qt::AlignCenter));
    const int lineHeight = header->fontMetrics().height();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    header->setMinimumHeight(wrap ? 2 * lineHeight + 2 * margin : 0);
}

void PointsTableView::FitColumns() {
    if (model() == nullptr || model()->columnCount() < 4) return;
    const int columns = std::min(kColumns, model()->columnCount());
    WrapHeadings(columns == kColumns);
    const int width = viewport()->width();
    // The designed shares, and a fifth of the width for a fifth column.
    const int part = columns == 5 ? width * 80 / 100 : width;
    const int a = part * 20 / 100;
    const int b = part * 30 / 100;
    const int shares[kColumns] = {a, b, b, part - a - 2 * b, width - part};
    int needed[kColumns] = {};
    int total = 0;
    bool fits = true;
    for (int column = 0; column < columns; ++column) {
        needed[column] =
            userSized_[static_cast<size_t>(column)] ? columnWidth(column) : ContentWidth(column);
        fits = fits && needed[column] <= shares[column];
        total += needed[column];
    }
    int widths[kColumns] = {};
    for (int column = 0; column < columns; ++column) {
        if (fits) {
            widths[column] = shares[column];
        } else if (total <= width) {
            // Every text fits the table, not its share: the room to spare
            // goes by the shares.
            widths[column] = needed[column] + (width - total) * shares[column] / std::max(1, width);
        } else {
            widths[column] = std::max(needed[column], shares[column]);
        }
    }
    fitting_ = true;
    for (int column = 0; column < columns; ++column) {
        if (!userSized_[static_cast<size_t>(column)]) setColumnWidth(column, widths[column]);
    }
    fitting_ = false;
}
