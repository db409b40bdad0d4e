/*
 * Builds the printed results table as positioned text on numbered pages. ResultsTableRows takes
 * the cell texts the screen table shows, PrintedTableStyle picks the headings and number masks for
 * the chart and value type, and LayoutTable reads each cell back to a number, reformats it with
 * its column's mask and places it. The line spacing comes from TableLineHeight, which measures
 * TableFont.
 */
#include "table_pages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <algorithm>
#include <limits>

#include "document/results_table.h"
#include "text/number_text.h"

namespace vantorel {

// Absolute impedance gets its own ohm headings with fixed three-decimal masks. Any other chart or
// value type takes the screen's headings and masks for the two middle columns, beside frequency
// and SWR.
TableStyle PrintedTableStyle(ChartType chartType, ValueType valueType) {
    const QString frequency = QStringLiteral("Frequency MHz");
    const QString swr = QStringLiteral("SWR");
    const std::string threeDecimals = "####.000";
    if (chartType == ChartType::Impedance && valueType == ValueType::Absolute) {
        return {{frequency, QStringLiteral("Resistance \u03A9"), QStringLiteral("Reactance \u03A9"),
                 swr},
                {threeDecimals, threeDecimals, "-#####.000", threeDecimals}};
    }
    const auto headings = ResultsValueHeadings(chartType, valueType);
    const auto masks = ResultsValueMasks(chartType);
    return {
        {frequency, QString::fromStdString(headings[0]), QString::fromStdString(headings[1]), swr},
        {threeDecimals, masks[0], masks[1], threeDecimals}};
}

// Non-finite texts are matched exactly before the lenient read, so "-" followed by kInfinityText
// gives minus infinity.
double PrintedCellValue(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    const std::string inf(kInfinityText);
    if (s == inf) return std::numeric_limits<double>::infinity();
    if (s == "-" + inf) return -std::numeric_limits<double>::infinity();
    if (s == kNanText) return std::numeric_limits<double>::quiet_NaN();
    return LenientRead(s);
}

std::vector<PrintedText> LayoutTable(const std::vector<TableRow>& rows, double pageWidth,
                                     double pageHeight, double lineHeight,
                                     const TableStyle& style) {
    // Four equal columns share the width less one margin. For a width of 612, (612 - 36) / 4 = 144
    // puts the columns at x = 36, 180, 324 and 468.
    const double column = (pageWidth - kTableMargin) / 4;
    std::vector<PrintedText> lines;
    lines.reserve(rows.size() * 4 + 4);
    int page = 1;
    double y = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // y is zero at the start and after each break, so every page opens with its four headings
        // at y = kTableMargin.
        if (y <= 0) {
            y = kTableMargin;
            for (int k = 0; k < 4; ++k) {
                lines.push_back(
                    {style.headings[static_cast<size_t>(k)], kTableMargin + k * column, y, page});
            }
            y += lineHeight;
        }
        for (int k = 0; k < 4; ++k) {
            const double v = PrintedCellValue(rows[i][static_cast<size_t>(k)]);
            lines.push_back(
                {QString::fromStdString(FormatMask(v, style.masks[static_cast<size_t>(k)])),
                 kTableMargin + k * column, y, page});
        }
        y += lineHeight;
        // A break only when a row follows: a full last page gets no blank
        // page after it.
        if (y >= pageHeight - lineHeight && i + 1 < rows.size()) {
            ++page;
            y = 0;
        }
    }
    return lines;
}

QFont TableFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    // Page units are points, so 12 units are 12 points.
    font.setPixelSize(12);
    return font;
}

double TableLineHeight() {
    return QFontMetricsF(TableFont())
        .boundingRect(QRectF(0, 0, 200, 1e6), Qt::TextWordWrap, QStringLiteral("0y"))
        .height();
}

std::vector<TableRow> ResultsTableRows(const DataSetStore& store, const ResultsView& view) {
    // A negative row count becomes zero rows instead of wrapping round to a huge size_t.
    std::vector<TableRow> rows(static_cast<size_t>(std::max(0, ResultsRowCount(store, view.step))));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            rows[i][static_cast<size_t>(k)] =
                QString::fromStdString(ResultsCellText(store, view, static_cast<int>(i), k));
        }
    }
    return rows;
}

}  // namespace vantorel
