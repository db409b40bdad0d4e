/*
 * Builds and sends the one-page summary printout. Print gets a paged device from the modal
 * services' print dialog, names it with SetTitle, then paints the report. The report uses a chart
 * made fresh from the settings and the caption Caption builds from the document, the name, the
 * current time and the selected step. SetTitle must run before PaintReport, because the device is
 * only named before painting begins.
 */
#include "windows/print_summary.h"

#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>

#include "chart/smith_chart.h"
#include "document/document.h"
#include "platform/modal_services.h"
#include "report/report_caption.h"
#include "report_pages.h"

namespace print_summary {

std::vector<std::string> Caption(const vantorel::Document& document, const QString& name,
                                 int step) {
    // ISO order, whatever the locale: the printout may travel.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The step is passed through unchanged, and the document and name are only read, so the
    // caption depends on the clock only through the date.
    return vantorel::ReportCaption(document, name.toStdString(), date.toStdString(), step);
}

void SetTitle(QPagedPaintDevice& device, const QString& name) {
    // Only a PDF writer or a printer gets a title and creator; any other paged device is painted
    // untitled.
    if (auto* pdf = dynamic_cast<QPdfWriter*>(&device)) {
        pdf->setTitle(name);
        pdf->setCreator(QStringLiteral("Vantorel"));
    } else if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(name);
        printer->setCreator(QStringLiteral("Vantorel"));
    }
}

int Print(QWidget* window, vantorel::PrinterSetup& setup, const vantorel::ChartSettings& settings,
          const vantorel::Document& document, const QString& name) {
    std::unique_ptr<QPagedPaintDevice> device =
        vantorel::ModalServices::Instance().Print(window, setup);
    // A null device means the dialog was cancelled: nothing is painted and 0 pages are reported.
    if (!device) return 0;
    SetTitle(*device, name);
    // A chart of its own for the page: the window's stays as it is.
    vantorel::SmithChart chart(settings);
    return vantorel::PaintReport(*device, document, chart,
                                 Caption(document, name, settings.selectedSet), {});
}

}  // namespace print_summary
