/*
 * Draws the one-page summary in page units of points: a wrapped caption at the top, a Smith chart
 * and a response plot sized into the room left above the footer, and a "Page n of N" footer. The
 * chart and the plot are each drawn through a QPainterAdapter inside a translated box clipped to
 * its size. Every drawing helper saves and restores the painter, so the caller's pen, font,
 * transform and clip are left as they were. DrawCaption can also only measure, returning the
 * height the caption takes so that the layout can place what follows.
 */
#include "summary_page.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QString>
#include <QTextOption>
#include <algorithm>

#include "band/response_plot.h"
#include "chart/smith_chart.h"
#include "document/document.h"
#include "document/response_source.h"
#include "qpainter_adapter.h"

namespace vantorel {

namespace {

constexpr double kGap = 10;

QFont CaptionFont(bool bold) {
    QFont font = QGuiApplication::font();
    // Page units are points: pixel sizes are point sizes here.
    font.setPixelSize(bold ? 12 : 9);
    font.setBold(bold);
    return font;
}

// The labels of the chart and the plot keep the size they have on screen,
// where a pixel is about a point.
void UseScreenLabelFont(QPainter& painter) {
    QFont labels = QGuiApplication::font();
    // The application font's actual pixel size, floored at 1, so that setPixelSize never receives
    // 0.
    labels.setPixelSize(std::max(1, QFontInfo(QGuiApplication::font()).pixelSize()));
    painter.setFont(labels);
}

void DrawChartIn(QPainter& painter, const QRectF& box, const Document& document, SmithChart& chart,
                 double pictureScale) {
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRectF(0, 0, box.width(), box.height()));
    UseScreenLabelFont(painter);
    QPainterAdapter adapter(painter, box.width(), box.height());
    adapter.SetPictureScale(pictureScale);
    // The caller's chart is changed here: its SWR circle and markers are replaced by the
    // document's before drawing.
    chart.swrCircle = document.SwrCircle();
    chart.markers = document.Markers();
    chart.MakeImage(adapter, document.Store());
    painter.restore();
}

void DrawPlotIn(QPainter& painter, const QRectF& box, const Document& document,
                const SmithChart& chart) {
    painter.save();
    painter.translate(box.topLeft());
    painter.setClipRect(QRectF(0, 0, box.width(), box.height()));
    UseScreenLabelFont(painter);
    QPainterAdapter adapter(painter, box.width(), box.height());
    ResponsePlot plot;
    // The plot copies the chart's selected set and previous-step setting so that both pictures
    // show the same data.
    plot.selectedSet = chart.selectedSet;
    plot.displayPreviousStep = chart.displayPreviousStep;
    plot.markers = document.Markers();
    plot.Draw(adapter, ResponseSourceOf(document));
    painter.restore();
}

}  // namespace

double DrawCaption(QPainter& painter, const QRectF& area, const std::vector<std::string>& lines,
                   bool measureOnly) {
    double y = area.top();
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.save();
    painter.setPen(QColor(0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        const QFont font = CaptionFont(i == 0);
        const QString text = QString::fromStdString(lines[i]);
        // A height of 1e6 leaves the text unbounded vertically, so the rectangle wraps only at the
        // area width and its height says how far to move down.
        const QRectF bounds = QFontMetricsF(font).boundingRect(
            QRectF(area.left(), y, area.width(), 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        if (!measureOnly) {
            painter.setFont(font);
            painter.drawText(QRectF(area.left(), y, area.width(), bounds.height()), text, wrap);
        }
        // The bold first line is followed by 3 units and the others by 1, e.g. a 15 unit heading
        // puts the next line at top + 18.
        y += bounds.height() + (i == 0 ? 3 : 1);
    }
    painter.restore();
    return y - area.top();
}

void DrawPageNumber(QPainter& painter, double width, double height, int page, int pages) {
    painter.save();
    painter.setFont(CaptionFont(false));
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(QRectF(0, height - kPageFooterHeight, width, kPageFooterHeight),
                     Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    painter.restore();
}

void DrawSummaryPage(QPainter& painter, double width, double height, const Document& document,
                     SmithChart& chart, const std::vector<std::string>& caption,
                     double pictureScale) {
    const double captionHeight = DrawCaption(painter, QRectF(0, 0, width, height), caption);
    const double top = captionHeight + kGap;
    // Floored at 1 so that a caption taller than the page still leaves a positive size.
    const double room = std::max(1.0, height - top - kPageFooterHeight - kGap);
    if (width > height) {
        // Landscape: the chart as large as the height allows on the left,
        // the plot beside it.
        const double side = std::min(room, width * 0.5);
        DrawChartIn(painter, QRectF(0, top, side, side), document, chart, pictureScale);
        DrawPlotIn(painter, QRectF(side + kGap, top, width - side - kGap, std::min(room, side)),
                   document, chart);
    } else {
        // Portrait: the chart on top, the plot across the page below it.
        const double plotHeight = std::max(120.0, std::min(room * 0.38, width * 0.5));
        const double side = std::max(1.0, std::min(width, room - plotHeight - kGap));
        DrawChartIn(painter, QRectF((width - side) / 2, top, side, side), document, chart,
                    pictureScale);
        DrawPlotIn(painter, QRectF(0, top + side + kGap, width, plotHeight), document, chart);
    }
}

}  // namespace vantorel
