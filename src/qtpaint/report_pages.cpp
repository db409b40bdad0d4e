/*
 * Paints the summary printout onto a paged device in units of points. The device size is first
 * converted from device pixels to points, and the results table is laid out into pages beneath the
 * space kept for the footer. The summary page is then painted with its page number, followed by
 * the table lines. A new device page starts whenever a line's page index changes, so `page` is a
 * 0-based index over the whole report, with 0 being the summary page.
 */
#include "report_pages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "summary_page.h"

namespace vantorel {

namespace {

constexpr double kPointsPerInch = 72;
// Finer than print shows, and the grid picture stays a few megabytes.
constexpr double kMaxGridDpi = 300;

}  // namespace

int PaintReport(QPagedPaintDevice& device, const Document& document, SmithChart& chart,
                const std::vector<std::string>& caption, const std::vector<TableRow>& table,
                const TableStyle& style) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    // Device pixels become points, e.g. 2480 pixels at 300 dpi gives 2480 * 72 / 300 = 595.2
    // points.
    const double width = device.width() * kPointsPerInch / dpiX;
    const double height = device.height() * kPointsPerInch / dpiY;
    const std::vector<PrintedText> lines =
        table.empty()
            ? std::vector<PrintedText>()
            : LayoutTable(table, width, height - kPageFooterHeight, TableLineHeight(), style);
    // The page count is one more than the last line's page index, e.g. a last line on page 2 gives
    // 3 pages; with no table it is 1.
    const int pages = 1 + (lines.empty() ? 0 : lines.back().page);

    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.scale(dpiX / kPointsPerInch, dpiY / kPointsPerInch);
    // Pictures are rendered at the device's finer dpi, capped at 300: a 600 dpi printer gets 300 /
    // 72 ≈ 4.17 device pixels per point.
    DrawSummaryPage(painter, width, height, document, chart, caption,
                    std::min(std::max(dpiX, dpiY), kMaxGridDpi) / kPointsPerInch);
    DrawPageNumber(painter, width, height, 1, pages);
    int page = 0;
    for (const PrintedText& line : lines) {
        if (line.page != page) {
            page = line.page;
            // When the device cannot start a new page, pages 0 to page - 1 are already painted, so
            // `page` is their count.
            if (!device.newPage()) return page;
            DrawPageNumber(painter, width, height, page + 1, pages);
            painter.setFont(TableFont());
            painter.setPen(QColor(0, 0, 0));
        }
        painter.drawText(QPointF(line.x, line.y), line.text);
    }
    return pages;
}

}  // namespace vantorel
