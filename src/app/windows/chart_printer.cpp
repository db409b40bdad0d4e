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
#include "text/number_text.h"
#include "windows/smith_chart_class.h"

namespace chart_printer {

namespace {

constexpr double kPointsPerInch = 72;
// A grid picture at full printer resolution would take hundreds of
// megabytes on a 1200 dpi page; 300 dpi is already finer than print shows.
constexpr double kMaxGridDpi = 300;

QFont TableFont() {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    // Page units are points, so 12 units are 12 points.
    font.setPixelSize(12);
    return font;
}

}  // namespace

TableStyle PrintedTableStyle(vantorel::ChartType chartType, vantorel::ValueType valueType) {
    const QString frequency = QStringLiteral("Frequency MHz");
    const QString swr = QStringLiteral("SWR");
    const std::string threeDecimals = "####.000";
    if (chartType == vantorel::ChartType::Impedance && valueType == vantorel::ValueType::Absolute) {
        return {{frequency, QStringLiteral("Resistance \u03A9"), QStringLiteral("Reactance \u03A9"),
                 swr},
                {threeDecimals, threeDecimals, "-#####.000", threeDecimals}};
    }
    const auto headings = vantorel::ResultsValueHeadings(chartType, valueType);
    const auto masks = vantorel::ResultsValueMasks(chartType);
    return {
        {frequency, QString::fromStdString(headings[0]), QString::fromStdString(headings[1]), swr},
        {threeDecimals, masks[0], masks[1], threeDecimals}};
}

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

double PrintedCellValue(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    const std::string inf(vantorel::kInfinityText);
    if (s == inf) return std::numeric_limits<double>::infinity();
    if (s == "-" + inf) return -std::numeric_limits<double>::infinity();
    if (s == vantorel::kNanText) return std::numeric_limits<double>::quiet_NaN();
    return vantorel::LenientRead(s);
}

std::vector<PrintedText> LayoutTable(const std::vector<TableRow>& rows, double pageWidth,
                                     double pageHeight, double lineHeight,
                                     const TableStyle& style) {
    const double column = (pageWidth - kMargin) / 4;
    std::vector<PrintedText> lines;
    lines.reserve(rows.size() * 4 + 4);
    int page = 1;
    double y = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (y <= 0) {
            y = kMargin;
            for (int k = 0; k < 4; ++k) {
                lines.push_back(
                    {style.headings[static_cast<size_t>(k)], kMargin + k * column, y, page});
            }
            y += lineHeight;
        }
        for (int k = 0; k < 4; ++k) {
            const double v = PrintedCellValue(rows[i][static_cast<size_t>(k)]);
            lines.push_back({QString::fromStdString(
                                 vantorel::FormatMask(v, style.masks[static_cast<size_t>(k)])),
                             kMargin + k * column, y, page});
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

double TableLineHeight() {
    return QFontMetricsF(TableFont())
        .boundingRect(QRectF(0, 0, 200, 1e6), Qt::TextWordWrap, QStringLiteral("0y"))
        .height();
}

int PrintChartAndTable(QPagedPaintDevice& device, vantorel::SmithChart& chart,
                       const vantorel::DataSetStore& store, const std::vector<TableRow>& rows,
                       const TableStyle& style) {
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const double width = device.width() * kPointsPerInch / dpiX;
    const double height = device.height() * kPointsPerInch / dpiY;
    const std::vector<PrintedText> table =
        rows.empty() ? std::vector<PrintedText>()
                     : LayoutTable(rows, width, height, TableLineHeight(), style);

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
    }

    int page = 0;
    bool shown = false;
    for (const PrintedText& line : table) {
        if (line.page != page) {
            page = line.page;
            shown = startPage(page);
            if (shown) {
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
                   const TableStyle& style) {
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
    PrintChartAndTable(*device, page, document.Store(), TableRows(table), style);
}

void CopyGraph(SmithChartClass& canvas) {
    vantorel::ModalServices::Instance().CopyImage(canvas.Picture());
}

}  // namespace chart_printer
