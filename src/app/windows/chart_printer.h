#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "chart/chart_modes.h"

class QAbstractItemModel;
class QPagedPaintDevice;
class QWidget;
class SmithChartClass;

namespace vantorel {
struct PrinterSetup;
class DataSetStore;
class Document;
class SmithChart;
}  // namespace vantorel

// Printing of a document window (its chart on the first page, its results
// table on the pages after) and the chart picture for the clipboard. Pages
// are laid out in points, 72 to the inch, whatever the printer's resolution.
namespace chart_printer {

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

inline constexpr double kMargin = 36;

// The headings and number masks of the printed table's four columns.
struct TableStyle {
    std::array<QString, 4> headings;
    std::array<std::string, 4> masks;
};

// The printed table of the window's view: the impedances in ohms print
// under their own headings with three decimals; admittances and normalised
// values print under the headings and with the masks the screen shows, so a
// siemens value never prints as ".004" under an ohm heading.
TableStyle PrintedTableStyle(vantorel::ChartType chartType = vantorel::ChartType::Impedance,
                             vantorel::ValueType valueType = vantorel::ValueType::Absolute);

// The text of every cell of `table` (four columns), row by row.
std::vector<TableRow> TableRows(const QAbstractItemModel& table);

// A table cell read back as a number: leniently, except that the table's
// own texts for values that are not finite keep their value.
double PrintedCellValue(const QString& text);

// The table pages: the headings at y = 36 on each page, a row every
// `lineHeight` below, columns at 36 + k * (pageWidth - 36) / 4, a new page
// once y reaches pageHeight - lineHeight and another row follows.
std::vector<PrintedText> LayoutTable(const std::vector<TableRow>& rows, double pageWidth,
                                     double pageHeight, double lineHeight,
                                     const TableStyle& style = PrintedTableStyle());

// The height of the table's text line ("0y" in Courier 12).
double TableLineHeight();

// Prints the chart and the rows onto `device`, only the pages in its page
// range when it has one (page 1 is the chart, the table pages follow);
// returns the number of pages printed. The chart takes the page's geometry;
// its grid is built for the page at up to 300 dots per inch.
int PrintChartAndTable(QPagedPaintDevice& device, vantorel::SmithChart& chart,
                       const vantorel::DataSetStore& store, const std::vector<TableRow>& rows,
                       const TableStyle& style = PrintedTableStyle());

// The Print command of a document window with the run's page set-up
// `setup`: the print dialog, then the pages. The page's chart shows what
// the window's chart shows, laid out for the page; the table pages print
// `table` in `style`.
void PrintDocument(QWidget* window, vantorel::PrinterSetup& setup, SmithChartClass& canvas,
                   const vantorel::Document& document, const QAbstractItemModel& table,
                   const TableStyle& style);

// The Copy Graph command: the chart as drawn on screen, at the control's
// size, onto the clipboard.
void CopyGraph(SmithChartClass& canvas);

}  // namespace chart_printer
