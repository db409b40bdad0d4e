#pragma once

#include <string>
#include <vector>

#include "table_pages.h"

class QPagedPaintDevice;

namespace vantorel {

class Document;
class SmithChart;

// The summary printout: the one-page summary of a step (DrawSummaryPage)
// and, when `table` has rows, the results table on the pages after it, every
// page numbered "Page n of N". `chart` carries the step and the settings to
// draw with. Returns the number of pages painted (0 when the device cannot
// be painted on).
int PaintReport(QPagedPaintDevice& device, const Document& document, SmithChart& chart,
                const std::vector<std::string>& caption, const std::vector<TableRow>& table,
                const TableStyle& style = PrintedTableStyle());

}  // namespace vantorel
