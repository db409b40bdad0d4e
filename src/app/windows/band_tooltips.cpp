/*
 * Installs an event filter on the transformation list's viewport that writes a row's tooltip only
 * when a tooltip event arrives for it, reading the document's band summaries and SWR circle at
 * that moment.
 */
#include "windows/band_tooltips.h"

#include <QEvent>
#include <QHelpEvent>
#include <QListWidget>

#include "band/band_summary.h"
#include "document/document.h"

namespace {

// Writes the row's tooltip just before the list shows it: the summaries
// change with every evaluation and SWR circle, the rows only with the chain.
class BandTooltipFilter : public QObject {
  public:
    // The list is the filter's parent, so Qt deletes the filter together with the list.
    BandTooltipFilter(QListWidget* list, const vantorel::Document& document)
        : QObject(list), list_(list), document_(document) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        if (QListWidgetItem* item = list_->itemAt(pos)) {
            const int row = list_->row(item);
            const auto& summaries = document_.BandSummaries();
            // A row past the summaries, such as row 4 with 4 summaries, gets "No loads".
            item->setToolTip(row < static_cast<int>(summaries.size())
                                 ? QString::fromStdString(vantorel::BandSummaryText(
                                       summaries[static_cast<size_t>(row)], document_.SwrCircle()))
                                 : QStringLiteral("No loads"));
        }
        // Returning false lets the list go on to show the tooltip just set.
        return false;
    }

  private:
    QListWidget* list_;
    const vantorel::Document& document_;
};

}  // namespace

void InstallBandTooltips(QListWidget* transformationsList, const vantorel::Document& document) {
    transformationsList->viewport()->installEventFilter(
        new BandTooltipFilter(transformationsList, document));
}
