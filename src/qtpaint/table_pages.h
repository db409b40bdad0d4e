#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "chart/chart_modes.h"

class QFont;

namespace vantorel {

class DataSetStore;
struct ResultsView;

// The printed results table, laid out in points (72 to the inch) on pages of
// its own: the application's printout and the command line's report print
// it alike.

// One row of the results table as the table shows it.
using TableRow = std::array<QString, 4>;

// A line of text on a table page: `page` counts from 1 (page 0 is the
// chart), `y` is the baseline.
struct PrintedText {
    QString text;
    double x = 0;
    double y = 0;
    int page = 0;
};

inline constexpr double kTableMargin = 36;

// The headings and number masks of the printed table's four columns.
struct TableStyle {
    std::array<QString, 4> headings;
    std::array<std::string, 4> masks;
};

// The printed table of a view: the impedances in ohms print under their own
// headings with three decimals; admittances and normalised values print
// under the headings and with the masks the screen shows, so a siemens value
// never prints as ".004" under an ohm heading.
TableStyle PrintedTableStyle(ChartType chartType = ChartType::Impedance,
                             ValueType valueType = ValueType::Absolute);

// A table cell read back as a number: leniently, except that the table's
// own texts for values that are not finite keep their value.
double PrintedCellValue(const QString& text);

// The table pages: the headings at y = 36 on each page, a row every
// `lineHeight` below, columns at 36 + k * (pageWidth - 36) / 4, a new page
// once y reaches pageHeight - lineHeight and another row follows.
std::vector<PrintedText> LayoutTable(const std::vector<TableRow>& rows, double pageWidth,
                                     double pageHeight, double lineHeight,
                                     const TableStyle& style = PrintedTableStyle());

// "Courier" 12 in page units, and the height of its text line ("0y").
QFont TableFont();
double TableLineHeight();

// The rows of the results table of `view`, as the table shows them.
std::vector<TableRow> ResultsTableRows(const DataSetStore& store, const ResultsView& view);

}  // namespace vantorel
