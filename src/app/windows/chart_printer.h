#pragma once

#include <QString>
#include <array>
#include <string>
#include <vector>

#include "chart/chart_modes.h"
#include "table_pages.h"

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

// The printed table's layout is shared with the command line's report
// (table_pages.h).
using vantorel::LayoutTable;
using vantorel::PrintedCellValue;
using vantorel::PrintedTableStyle;
using vantorel::PrintedText;
using vantorel::TableLineHeight;
using vantorel::TableRow;
using vantorel::TableStyle;
inline constexpr double kMargin = vantorel::kTableMargin;

// The text of every cell of `table` (four columns), row by row.
std::vector<TableRow> TableRows(const QAbstractItemModel& table);

// Prints the chart and the rows onto `device`, only the pages in its page
// range when it has one (page 1 is the chart, the table pages follow);
// returns the number of pages printed. The chart takes the page's geometry;
// its grid is built for the page at up to 300 dots per inch. With a
// `caption`, page 1 carries it beside the chart and every page is numbered
// "Page n of N" (the table pages keep their foot free for it).
int PrintChartAndTable(QPagedPaintDevice& device, vantorel::SmithChart& chart,
                       const vantorel::DataSetStore& store, const std::vector<TableRow>& rows,
                       const TableStyle& style = PrintedTableStyle(),
                       const std::vector<std::string>& caption = {});

// The Print command of a document window with the run's page set-up
// `setup`: the print dialog, then the pages. The page's chart shows what
// the window's chart shows, laid out for the page, under the caption of the
// document named `name`; the table pages print `table` in `style`. A PDF
// printout is titled `name`.
void PrintDocument(QWidget* window, vantorel::PrinterSetup& setup, SmithChartClass& canvas,
                   const vantorel::Document& document, const QAbstractItemModel& table,
                   const TableStyle& style, const QString& name);

// The Copy Graph command: the chart as drawn on screen, at the control's
// size, onto the clipboard.
void CopyGraph(SmithChartClass& canvas);

}  // namespace chart_printer
