#include "windows/chart_printer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/document.h"
#include "document/results_table.h"
#include "platform/modal_services.h"
#include "qpainter_adapter.h"
#include "summary_page.h"
#include "text/number_text.h"
#include "windows/print_summary.h"
#include "windows/smith_chart_class.h"

namespace chart_printer {

using vantorel::TableFont;

namespace {

constexpr double kPointsPerInch = 72;
// A grid picture at full printer resolution would take hundreds of
// megabytes on a 1200 dpi page; 300 dpi is already finer than print shows.
constexpr double kMaxGridDpi = 300;

// Where page 1's caption goes: the chart keeps its designed place (centred,
// 0.892 of half the shorter side), so the caption takes the strip above it
// on a portrait page and the strip beside it on a landscape one, whichever
// holds it; failing both, the top of the page.
QRectF CaptionArea(QPainter& painter, double width, double height,
                   const std::vector<std::string>& caption) {
    const double radius = 0.892 * std::min(width, height) / 2;
    const double gap = 4;
    const QRectF above(0, 0, width, height / 2 - radius - gap);
    const QRectF beside(0, 0, width / 2 - radius - gap, height);
    if (beside.width() > above.height() && beside.width() > 60 &&
        vantorel::DrawCaption(painter, beside, caption, true) <= beside.height())
        return beside;
    return QRectF(0, 0, width, height);
}

}  // namespace

std::vector<TableRow> TableRows(const QAbstractItemModel& table) {
    std::vector<TableRow> rows(static_cast<size_t>(std::max(0, table.rowCount())));
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            rows[i][static_cast<size_t>(k)] =
                table.data(table.index(static_cast<int>(i), k)).toString();
        }
    }
    return rows;
}

int PrintChartAndTable(QPagedPaintDevice& device, vantorel::SmithChart& chart,
                       const vantorel::DataSetStore& store, const std::vector<TableRow>& rows,
                       const TableStyle& style, const std::vector<std::string>& caption) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const double width = device.width() * kPointsPerInch / dpiX;
    const double height = device.height() * kPointsPerInch / dpiY;
    // A captioned printout numbers its pages; their foot is kept free.
    const bool explained = !caption.empty();
    const double tableHeight = explained ? height - vantorel::kPageFooterHeight : height;
    const std::vector<PrintedText> table =
        rows.empty() ? std::vector<PrintedText>()
                     : LayoutTable(rows, width, tableHeight, TableLineHeight(), style);
    const int pages = 1 + (table.empty() ? 0 : table.back().page);

    // The print dialog's page range counts the chart as page 1 and the
    // table pages after it; pages outside it are laid out but not printed.
    const QPageRanges range = device.pageRanges();
    QPainter painter;
    int printed = 0;
    auto startPage = [&](int page) {
        if (!range.isEmpty() && !range.contains(page + 1)) return false;
        if (printed == 0) {
            // The job starts with the first page printed, so a range that
            // leaves out the chart does not begin with a blank page.
            if (!painter.begin(&device)) return false;
            painter.scale(dpiX / kPointsPerInch, dpiY / kPointsPerInch);
        } else if (!device.newPage()) {
            return false;
        }
        ++printed;
        return true;
    };

    if (startPage(0)) {
        // The labels keep the size they have on screen, where a pixel is
        // about a point.
        QFont labels = QApplication::font();
        labels.setPixelSize(std::max(1, QFontInfo(QApplication::font()).pixelSize()));
        painter.setFont(labels);
        vantorel::QPainterAdapter adapter(painter, width, height);
        adapter.SetPictureScale(std::min(std::max(dpiX, dpiY), kMaxGridDpi) / kPointsPerInch);
        chart.MakeImage(adapter, store);
        if (explained) {
            vantorel::DrawCaption(painter, CaptionArea(painter, width, height, caption), caption);
            vantorel::DrawPageNumber(painter, width, height, 1, pages);
        }
    }

    int page = 0;
    bool shown = false;
    for (const PrintedText& line : table) {
        if (line.page != page) {
            page = line.page;
            shown = startPage(page);
            if (shown) {
                if (explained) vantorel::DrawPageNumber(painter, width, height, page + 1, pages);
                painter.setFont(TableFont());
                painter.setPen(QColor(0, 0, 0));
            }
        }
        if (shown) painter.drawText(QPointF(line.x, line.y), line.text);
    }
    return printed;
}

void PrintDocument(QWidget* window, vantorel::PrinterSetup& setup, SmithChartClass& canvas,
                   const vantorel::Document& document, const QAbstractItemModel& table,
                   const TableStyle& style, const QString& name) {
    setup.maxHorizontalResolution = static_cast<int>(kPointsPerInch);
    setup.maxVerticalResolution = static_cast<int>(kPointsPerInch);

    std::unique_ptr<QPagedPaintDevice> device =
        vantorel::ModalServices::Instance().Print(window, setup);
    if (!device) return;
    // The page gets a chart of its own, with the screen's settings: the
    // screen's geometry and grid stay as they are.
    vantorel::SmithChart page(canvas.Chart().Settings());
    page.swrCircle = document.SwrCircle();
    // What is drawn over the steps goes on paper too.
    page.path = canvas.Chart().path;
    page.markers = canvas.Chart().markers;
    print_summary::SetTitle(*device, name);
    PrintChartAndTable(*device, page, document.Store(), TableRows(table), style,
                       print_summary::Caption(document, name, page.selectedSet));
}

void CopyGraph(SmithChartClass& canvas) {
    vantorel::ModalServices::Instance().CopyImage(canvas.Picture());
}

}  // namespace chart_printer
