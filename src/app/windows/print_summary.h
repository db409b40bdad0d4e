#pragma once

#include <QString>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace vantorel {
struct ChartSettings;
struct PrinterSetup;
class Document;
}  // namespace vantorel

// What makes a printout explain itself, for the document window's Print and
// Print Summary commands: the caption, the title a PDF printout carries, and
// the one-page summary itself.
namespace print_summary {

// The caption of a printout of `document` named `name` (its file's name, or
// "Untitled") showing `step`, dated now.
std::vector<std::string> Caption(const vantorel::Document& document, const QString& name, int step);

// Gives a PDF printout (a QPdfWriter, or a QPrinter printing to a file) the
// document's name as its title; other printers take it as the job's name.
// Call before painting starts.
void SetTitle(QPagedPaintDevice& device, const QString& name);

// File > Print Summary...: the print dialog for `setup`, then one page with
// the caption, the chart and the band plot of the step `settings` shows.
// Returns the pages printed (0 when cancelled).
int Print(QWidget* window, vantorel::PrinterSetup& setup, const vantorel::ChartSettings& settings,
          const vantorel::Document& document, const QString& name);

}  // namespace print_summary
