#pragma once

#include <QRectF>
#include <string>
#include <vector>

class QPainter;

namespace vantorel {

class Document;
class SmithChart;

// The parts of a printout that explain it, drawn in page units of points
// (72 to the inch), shared by the application's printing and the command
// line's report.

// Room kept at the foot of every page for its number.
inline constexpr double kPageFooterHeight = 16;

// Draws `lines` from the top of `area`: the first (the document's name) in
// bold, the others in a small plain font, each wrapped to the area's width.
// Returns the height used; with `measureOnly` nothing is drawn.
double DrawCaption(QPainter& painter, const QRectF& area, const std::vector<std::string>& lines,
                   bool measureOnly = false);

// "Page n of N" at the bottom right of a page of `width` x `height`.
void DrawPageNumber(QPainter& painter, double width, double height, int page, int pages);

// The one-page summary of a step: the caption on top, then the chart of the
// step (with the step before in blue when `chart` says so) and the band
// plot of the same steps, side by side on a landscape page and one above
// the other on a portrait one. `chart` carries the settings to draw with;
// its geometry is laid out for the page. `pictureScale` is the grid
// picture's device pixels per point.
void DrawSummaryPage(QPainter& painter, double width, double height, const Document& document,
                     SmithChart& chart, const std::vector<std::string>& caption,
                     double pictureScale);

}  // namespace vantorel
