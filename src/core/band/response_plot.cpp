/*
 * Lays out and paints a plot of one response quantity (SWR, return loss, |Γ| or transducer loss)
 * against the loads' frequencies, and finds the load under the pointer. Draw first calls LayOut,
 * which fills the selected, previous and preview series, orders the frequencies, chooses both axes
 * with their ticks and sizes area_. The drawing helpers and HitTest all read these members, so a
 * hit refers to the last Draw. Each series is split where a value cannot be placed, thinned to a
 * few points per pixel column and clipped to the plot area. Layers are painted from band shade and
 * spread bars up to markers and frame.
 */
#include "band/response_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "band/band_summary.h"
#include "calc/dissipation.h"
#include "calc/impedance.h"
#include "calc/vector_state.h"
#include "chart/smith_chart.h"
#include "text/number_text.h"

namespace vantorel {

namespace {

// Marks a value with no place on the plot. YOf returns it, and every comparison with it is false.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Axis tops to choose from: the smallest that holds the data and the limit
// line, the last one a cap beyond which values are clipped.
constexpr double kSwrTops[] = {1.5, 2, 3, 5, 10};
// Tops for the logarithmic SWR axis, whose bottom stays at 1.
constexpr double kLogSwrTops[] = {2, 3, 5, 10, 20, 50, 100};
// Tick values for the logarithmic SWR axis; LayOut keeps those up to the top.
constexpr double kLogSwrTicks[] = {1, 1.2, 1.5, 2, 3, 5, 10, 20, 50, 100};
constexpr double kReturnLossTops[] = {10, 20, 30, 40, 50, 60};
constexpr double kTransducerLossTops[] = {0.5, 1, 2, 3, 5, 10, 20};
// Room above the limit line, so it never lies on the frame.
constexpr double kLimitHeadroom = 1.05;

// Upper bound on the ticks of either axis.
constexpr int kMaxTicks = 10;
constexpr double kLabelGap = 10;     // between two x labels
constexpr double kTickLabelGap = 6;  // between a label and the frame
// Below this width or height of area_, Draw only clears the background.
constexpr double kMinPlotSide = 20;
// Points further apart than this get a dot each.
constexpr double kDotSpacing = 6;
constexpr double kDotSize = 5;
constexpr double kRingSize = 11;
constexpr double kDash = 6, kDashGap = 4;
constexpr double kDot = 2, kDotGap = 3;
constexpr double kCurvePen = 1.5;
// How far outside the plot area the pointer still finds a load.
constexpr double kHitSlack = 6;

template <size_t N>
double SmallestHolding(const double (&tops)[N], double need) {
    for (double top : tops) {
        if (top >= need) return top;
    }
    return tops[N - 1];
}

// Liang-Barsky: the part [t0, t1] of a -> b inside r; false when none.
bool ClipSegment(PointD a, PointD b, const PlotRect& r, double& t0, double& t1) {
    // For the left, right, top and bottom edges, p[k] is the motion towards outside and q[k] the
    // room from a to that edge. Example: a (-10, 5), b (10, 5) in a box from x 0 to 20 and y 0 to
    // 10. The left edge gives p -20, q -10, t 0.5, which raises t0 to 0.5. The right edge gives t
    // 1.5, so t1 stays 1.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.Right() - a.x, a.y - r.top, r.Bottom() - a.y};
    t0 = 0;
    t1 = 1;
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: wholly outside when a lies beyond it, otherwise unconstrained by
        // it.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    return true;
}

PointD Along(PointD a, PointD b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

bool Inside(const PlotRect& r, double x, double y) {
    return x >= r.left && x <= r.Right() && y >= r.top && y <= r.Bottom();
}

// Keeps, of the points falling into one pixel column, the first, the
// highest, the lowest and the last, in their order: the line drawn looks
// the same, and tens of thousands of loads cost a few points per column.
void ThinByColumn(const std::vector<PointD>& in, std::vector<PointD>& out) {
    // Points are grouped only while consecutive points share a column. A column revisited later
    // starts a new group.
    out.clear();
    size_t k = 0;
    while (k < in.size()) {
        const double column = std::floor(in[k].x);
        size_t last = k, low = k, high = k;
        while (last + 1 < in.size() && std::floor(in[last + 1].x) == column) {
            ++last;
            if (in[last].y < in[low].y) low = last;
            if (in[last].y > in[high].y) high = last;
        }
        // The indices k ≤ min ≤ max ≤ last are sorted, so equal ones sit next to each other and
        // comparing neighbours removes duplicates. A column with one point yields it once.
        size_t keep[4] = {k, std::min(low, high), std::max(low, high), last};
        out.push_back(in[keep[0]]);
        for (int j = 1; j < 4; ++j) {
            if (keep[j] != keep[j - 1]) out.push_back(in[keep[j]]);
        }
        k = last + 1;
    }
}

// Appends the parts of the polyline inside r as separate polylines.
void ClipPolyline(const std::vector<PointD>& pts, const PlotRect& r, std::vector<PointD>& out,
                  std::vector<size_t>& counts) {
    // `start` is where the current piece begins in `out`. finish keeps a piece only if it has at
    // least two points, otherwise it drops it, so counts gets one entry per kept piece.
    size_t start = out.size();
    bool open = false;
    auto finish = [&] {
        if (out.size() - start >= 2) {
            counts.push_back(out.size() - start);
        } else {
            out.resize(start);
        }
        start = out.size();
        open = false;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        double t0 = 0, t1 = 1;
        if (!ClipSegment(pts[i - 1], pts[i], r, t0, t1)) {
            if (open) finish();
            continue;
        }
        // A new piece starts when none is open or when the segment enters from outside (t0 > 0).
        // Otherwise the segment's start is already the open piece's last point.
        if (!open || t0 > 0) {
            if (open) finish();
            out.push_back(Along(pts[i - 1], pts[i], t0));
            open = true;
        }
        out.push_back(Along(pts[i - 1], pts[i], t1));
        // t1 < 1 means the segment leaves the box, which closes the piece.
        if (t1 < 1) finish();
    }
    if (open) finish();
}

std::string QuantityName(ResponseQuantity q) {
    switch (q) {
        case ResponseQuantity::ReturnLoss:
            return "RL";
        case ResponseQuantity::Gamma:
            return "|\u0393|";
        case ResponseQuantity::TransducerLoss:
            return "Loss";
        // Everything else, ResponseQuantity::Swr included, is named SWR.
        default:
            return "SWR";
    }
}

std::string ValueText(ResponseQuantity q, double v) {
    switch (q) {
        case ResponseQuantity::ReturnLoss:
            // A total reflection reads "0.00 dB", as the loss does.
            return FormatMask(v, "-##0.00") + " dB";
        case ResponseQuantity::Gamma:
            return FormatMask(v, "-0.0000");
        case ResponseQuantity::TransducerLoss:
            return FormatMask(v, "-##0.00") + " dB";
        default:
            // Never a negative SWR: such a load has |Gamma| > 1.
            return IsActiveSwr(v) ? ActiveLoadText(v) : FormatMask(v, "-###.000");
    }
}

// "SWR 1.234", "RL 18.40 dB", or for a load with |Gamma| > 1 in the SWR view
// "|Γ| 1.23 (active)".
std::string Reading(ResponseQuantity q, double v) {
    if (q == ResponseQuantity::Swr && IsActiveSwr(v)) return ActiveLoadText(v);
    return QuantityName(q) + " " + ValueText(q, v);
}

}  // namespace

// r and x are scaled by z0 into ohms for ComputeGamma and ComputeSWR, while TransducerLossDb takes
// them as given. The loss here has zero dissipation; LayOut adds the chain's own loss afterwards.
double ResponseValue(ResponseQuantity quantity, double r, double x, double z0) {
    switch (quantity) {
        case ResponseQuantity::ReturnLoss:
            return -20 * std::log10(ComputeGamma(z0 * r, z0 * x, z0));
        case ResponseQuantity::Gamma:
            return ComputeGamma(z0 * r, z0 * x, z0);
        case ResponseQuantity::TransducerLoss:
            return TransducerLossDb(r, x, z0, 0);
        default:
            return ComputeSWR(z0 * r, z0 * x, z0);
    }
}

// Converts an SWR circle into the plotted quantity through |Γ| = (s - 1) / (s + 1). SWR 2 gives
// |Γ| 1/3, return loss about 9.54 dB and transducer loss about 0.51 dB.
double SwrLimitIn(ResponseQuantity quantity, double swr) {
    const double gamma = (swr - 1) / (swr + 1);
    switch (quantity) {
        case ResponseQuantity::ReturnLoss:
            return -20 * std::log10(gamma);
        case ResponseQuantity::Gamma:
            return gamma;
        case ResponseQuantity::TransducerLoss:
            return -10 * std::log10(1 - gamma * gamma);
        default:
            return swr;
    }
}

// Same conversions starting from |Γ|; for the SWR this inverts the formula above, so 1/3 gives
// back 2.
double GammaIn(ResponseQuantity quantity, double gamma) {
    switch (quantity) {
        case ResponseQuantity::ReturnLoss:
            return -20 * std::log10(gamma);
        case ResponseQuantity::Gamma:
            return gamma;
        case ResponseQuantity::TransducerLoss:
            return -10 * std::log10(1 - gamma * gamma);
        default:
            return (1 + gamma) / (1 - gamma);
    }
}

// Whether a value can be drawn. It must be finite. An SWR below 1 (|Γ| > 1) and a negative |Γ| are
// excluded, while dB values may be any finite number.
bool ResponsePlot::Placeable(double value) const {
    if (!std::isfinite(value)) return false;
    switch (quantity) {
        case ResponseQuantity::Swr:
            return value >= 1;
        case ResponseQuantity::Gamma:
            return value >= 0;
        default:
            return true;
    }
}

double ResponsePlot::XOf(double freqMHz) const {
    // Linear map; LayOut guarantees xAxis_.hi > xAxis_.lo.
    return area_.left + area_.width * (freqMHz - xAxis_.lo) / (xAxis_.hi - xAxis_.lo);
}

// t runs from 0 at the axis bottom value to 1 at its top value, logarithmically on a log axis. For
// example, lo 1, hi 10 and value √10 give t 0.5. A downwards axis puts lo at the top of the area.
// Values past hi fall outside the area and are clipped by the callers.
double ResponsePlot::YOf(double value) const {
    if (!Placeable(value)) return kNaN;
    const double t = yAxis_.log ? std::log(value / yAxis_.lo) / std::log(yAxis_.hi / yAxis_.lo)
                                : (value - yAxis_.lo) / (yAxis_.hi - yAxis_.lo);
    return yAxis_.downwards ? area_.top + area_.height * t : area_.Bottom() - area_.height * t;
}

void ResponsePlot::ChooseValueAxis(double limit) {
    double highest = kNaN;
    for (const std::vector<double>* values : {&selected_, &previous_, &previewed_}) {
        for (double v : *values) {
            // !(v <= highest) holds while highest is still NaN, so the first placeable value is
            // taken.
            if (Placeable(v) && !(v <= highest)) highest = v;
        }
    }
    // The Bode-Fano limit lies below every network's curve except as a
    // return loss, where it may lie beyond them all.
    if (!limitSpans.empty() && quantity == ResponseQuantity::ReturnLoss) {
        const double bound = GammaIn(quantity, limitGamma);
        if (Placeable(bound) && !(bound <= highest)) highest = bound;
    }
    // Example: an SWR limit of 2 needs 2.1, so the linear axis tops at 3 and the line does not sit
    // on the frame.
    const double withLimit = std::isfinite(limit) ? limit * kLimitHeadroom : kNaN;
    // fmax returns the other argument when one is NaN.
    const double need = std::fmax(highest, withLimit);  // NaN only when both are
    yAxis_ = Axis{};
    switch (quantity) {
        case ResponseQuantity::Swr:
            yAxis_.lo = 1;
            yAxis_.log = logScale;
            yAxis_.hi = logScale ? SmallestHolding(kLogSwrTops, std::isnan(need) ? 1 : need)
                                 : SmallestHolding(kSwrTops, std::isnan(need) ? 1 : need);
            yTitle_ = "SWR";
            break;
        case ResponseQuantity::ReturnLoss:
            // Better matches lower down, as the SWR shows them: a dip.
            yAxis_.lo = 0;
            // With nothing to hold, need becomes 0 and the smallest top, 10 dB, is chosen.
            yAxis_.hi = SmallestHolding(kReturnLossTops, std::isnan(need) ? 0 : need);
            yAxis_.downwards = true;
            yTitle_ = "Return loss (dB)";
            break;
        case ResponseQuantity::Gamma:
            yAxis_.lo = 0;
            yAxis_.hi = 1;
            yTitle_ = "|\u0393|";
            break;
        case ResponseQuantity::TransducerLoss:
            yAxis_.lo = 0;
            yAxis_.hi = SmallestHolding(kTransducerLossTops, std::isnan(need) ? 0 : need);
            yTitle_ = "Transducer loss (dB)";
            break;
    }
}

// Recomputes every member the drawing and HitTest read. It must run before them on each paint,
// because the series, axes and area depend on the painter's size and font.
void ResponsePlot::LayOut(Painter& g, const ResponseSource& source) {
    const DataSetStore& store = source.store;
    // n is 0 when the store has no sets, so Freqs(0) is never read then.
    const size_t n = store.SetCount() > 0 ? store.PointCount() : 0;
    const int highest = store.HighestSet();
    freqs_.assign(n > 0 ? store.Freqs(0) : nullptr, n > 0 ? store.Freqs(0) + n : nullptr);
    order_ = FrequencyOrder(freqs_.data(), n);

    const double z0 = source.z0;
    // An unwanted or out-of-range set leaves the series empty, and the drawing and HitTest treat
    // an empty series as absent.
    auto fill = [&](std::vector<double>& values, int set, bool wanted) {
        values.clear();
        if (!wanted || set < 0 || set > highest) return;
        values.resize(n);
        const double* r = store.Resistances(set);
        const double* x = store.Reactances(set);
        for (size_t i = 0; i < n; ++i) values[i] = ResponseValue(quantity, r[i], x[i], z0);
        // The transducer loss adds what the chain burns up to the step.
        const std::vector<double>& loss = source.chainLossDb;
        // chainLossDb holds n values per set, set s from s * n. Example: n 100 and set 2 need at
        // least 300 entries and use 200 to 299. Shorter data leaves the values without chain loss.
        if (quantity == ResponseQuantity::TransducerLoss &&
            loss.size() >= n * static_cast<size_t>(set + 1)) {
            for (size_t i = 0; i < n; ++i) values[i] += loss[n * static_cast<size_t>(set) + i];
        }
    };
    fill(selected_, selectedSet, true);
    fill(previous_, selectedSet - 1, displayPreviousStep);
    previewed_.clear();
    // The preview is indexed by the same freqs_ and order_, so it is used only with the same point
    // count.
    if (preview != nullptr && previewSet >= 0 && previewSet <= preview->HighestSet() &&
        preview->PointCount() == n) {
        previewed_.resize(n);
        const double* r = preview->Resistances(previewSet);
        const double* x = preview->Reactances(previewSet);
        for (size_t i = 0; i < n; ++i) previewed_[i] = ResponseValue(quantity, r[i], x[i], z0);
    }

    // Minimum and maximum over finite frequencies. The negated tests accept the first value while
    // lo and hi are NaN.
    double lo = kNaN, hi = kNaN;
    for (double f : freqs_) {
        if (!std::isfinite(f)) continue;
        if (!(f >= lo)) lo = f;
        if (!(f <= hi)) hi = f;
    }
    if (std::isnan(lo)) {
        lo = 0, hi = 1;
    } else if (!(hi > lo)) {
        // One frequency: it stands in the middle.
        const double half = std::fabs(lo) > 0 ? std::fabs(lo) * 0.1 : 1;
        lo -= half, hi += half;
    }
    xAxis_ = Axis{lo, hi, false, false};

    const double swrCircle = source.swrCircle;
    // A circle of 1 or less draws no limit line and does not widen the axis.
    ChooseValueAxis(swrCircle > 1 ? SwrLimitIn(quantity, swrCircle) : kNaN);

    const double w = g.Width(), h = g.Height();
    const double th = g.TextHeight();
    area_.top = th + 10;
    area_.height = h - area_.top - (2 * th + 2 * kTickLabelGap + 2);
    // One y tick per two text heights, from 2 to 10. Example: area height 200 and text height 12
    // give 8.
    const int maxY =
        std::clamp(static_cast<int>(area_.height / (2 * std::max(th, 1.0))), 2, kMaxTicks);
    if (yAxis_.log) {
        yTicks_.clear();
        for (double v : kLogSwrTicks) {
            // 1.2 only where the axis is short enough to have room for it.
            if (v <= yAxis_.hi && (v != 1.2 || yAxis_.hi <= 2))
                yTicks_.push_back({v, GeneralNumberText(v)});
        }
    } else {
        yTicks_ = NiceTicks(yAxis_.lo, yAxis_.hi, maxY);
    }
    double labelWidth = 0;
    for (const AxisTick& t : yTicks_) labelWidth = std::max(labelWidth, g.TextWidth(t.label));
    // The left margin fits the widest y label plus a gap on each side.
    area_.left = labelWidth + 2 * kTickLabelGap;

    // As many x labels as fit side by side, at most ten.
    const double roughWidth = w - area_.left - 2 * kTickLabelGap;
    double xLabelWidth = 0;
    // Tries 10 x ticks down to 2 until all labels with their gaps fit the rough width. If none
    // fits, the 2-tick set is kept.
    for (int maxX = kMaxTicks; maxX >= 2; --maxX) {
        xTicks_ = NiceTicks(xAxis_.lo, xAxis_.hi, maxX);
        xLabelWidth = 0;
        for (const AxisTick& t : xTicks_) xLabelWidth = std::max(xLabelWidth, g.TextWidth(t.label));
        if (static_cast<double>(xTicks_.size()) * (xLabelWidth + kLabelGap) <= roughWidth) break;
    }
    // The right margin takes half the widest x label, because the last label is centred on its
    // tick.
    area_.width = w - area_.left - std::max(2 * kTickLabelGap, xLabelWidth / 2 + 2);
    drawable_ = area_.width >= kMinPlotSide && area_.height >= kMinPlotSide;
}

void ResponsePlot::DrawFrame(Painter& g) const {
    const double th = g.TextHeight();
    g.SetColor(kBlack);
    g.SetPenSize(1, 1);
    const PointD frame[5] = {{area_.left, area_.top},
                             {area_.Right(), area_.top},
                             {area_.Right(), area_.Bottom()},
                             {area_.left, area_.Bottom()},
                             {area_.left, area_.top}};
    g.DrawPolyline(frame, 5);
    for (const AxisTick& t : xTicks_) {
        const double x = XOf(t.value);
        g.DrawText(t.label, x - g.TextWidth(t.label) / 2,
                   area_.Bottom() + kTickLabelGap + th * 0.8);
    }
    for (const AxisTick& t : yTicks_) {
        g.DrawText(t.label, area_.left - kTickLabelGap - g.TextWidth(t.label),
                   YOf(t.value) + th * 0.3);
    }
    const std::string xTitle = "Frequency (MHz)";
    g.DrawText(xTitle, area_.left + (area_.width - g.TextWidth(xTitle)) / 2,
               area_.Bottom() + 2 * kTickLabelGap + th * 1.8);
    g.DrawText(yTitle_, area_.left, area_.top - 6);
}

void ResponsePlot::DrawLineLabel(Painter& g, std::string_view text, double right, double y) const {
    const double th = g.TextHeight();
    const std::string label(text);
    const double width = g.TextWidth(label);
    // Right-aligned at `right`, then kept inside the frame. The final max keeps the left margin
    // when the label is wider than the area.
    const double x = std::clamp(right - width, area_.left + 2, area_.Right() - width - 2);
    // Above the line, or below it when the text would cross the top of the area.
    const double baseline = y - 4 - th < area_.top ? y + th + 2 : y - 4;
    g.DrawText(label, std::max(x, area_.left + 2), baseline);
}

void ResponsePlot::DrawLimit(Painter& g, double limit, double swrCircle) const {
    const double y = YOf(limit);
    if (!(y >= area_.top && y <= area_.Bottom())) return;
    std::vector<PointD> dashes;
    std::vector<size_t> counts;
    // Dashes 6 px long with 4 px gaps; the last one is cut at the right edge.
    for (double x = area_.left; x < area_.Right(); x += kDash + kDashGap) {
        dashes.push_back({x, y});
        dashes.push_back({std::min(x + kDash, area_.Right()), y});
        counts.push_back(2);
    }
    g.SetColor(kLimitGreen);
    g.SetPenSize(kCurvePen, kCurvePen);
    g.DrawPolylines(dashes.data(), counts.data(), counts.size());
    // The SWR, |Gamma| and return loss axes read the circle's value; in dB
    // of transducer loss the line is the mismatch alone, which says so.
    if (quantity == ResponseQuantity::TransducerLoss)
        DrawLineLabel(g, "mismatch at SWR " + GeneralNumberText(swrCircle), area_.Right(), y);
}

void ResponsePlot::DrawBound(Painter& g) const {
    const double y = YOf(GammaIn(quantity, limitGamma));
    if (!(y >= area_.top && y <= area_.Bottom())) return;
    std::vector<PointD> dots;
    std::vector<size_t> counts;
    double labelRight = kNaN;
    for (const PlotSpan& span : limitSpans) {
        const double x1 = std::max(XOf(span.lowMHz), area_.left);
        const double x2 = std::min(XOf(span.highMHz), area_.Right());
        // A span lying wholly outside the area is skipped.
        if (!(x2 >= x1)) continue;
        // A span of one frequency still shows as a dot.
        for (double x = x1; x < x2 || x == x1; x += kDot + kDotGap) {
            dots.push_back({x, y});
            dots.push_back({std::min(x + kDot, std::max(x2, x1 + kDot)), y});
            counts.push_back(2);
        }
        // The label follows the last span that was drawn.
        labelRight = x2;
    }
    if (counts.empty()) return;
    g.SetColor(kBoundViolet);
    g.SetPenSize(kCurvePen, kCurvePen);
    g.DrawPolylines(dots.data(), counts.data(), counts.size());
    // Above the line at the right end of the last span.
    DrawLineLabel(g, kBoundLabel, labelRight, y);
}

void ResponsePlot::DrawSeries(Painter& g, const std::vector<double>& values, Rgb color) {
    if (values.empty()) return;
    lines_.clear();
    counts_.clear();
    std::vector<PointD> dots;
    size_t placed = 0;
    // Sparse when every drawable point has at least kDotSpacing pixels of width; each point then
    // also gets a dot.
    for (size_t i : order_) placed += Placeable(values[i]) && std::isfinite(freqs_[i]);
    const bool sparse = static_cast<double>(placed) * kDotSpacing <= area_.width;

    auto endRun = [&] {
        // A lone point cannot form a line, so it always becomes a dot.
        if (run_.size() == 1) {
            dots.push_back(run_[0]);
        } else if (run_.size() > 1) {
            if (sparse) dots.insert(dots.end(), run_.begin(), run_.end());
            ThinByColumn(run_, thinned_);
            ClipPolyline(thinned_, area_, lines_, counts_);
        }
        run_.clear();
    };
    run_.clear();
    for (size_t i : order_) {
        const double x = XOf(freqs_[i]);
        const double y = YOf(values[i]);
        // An unplaceable value or frequency ends the run, leaving a gap in the curve instead of a
        // jump.
        if (std::isfinite(x) && std::isfinite(y)) {
            run_.push_back({x, y});
        } else {
            endRun();
        }
    }
    endRun();

    g.SetColor(color);
    g.SetPenSize(kCurvePen, kCurvePen);
    if (!counts_.empty()) g.DrawPolylines(lines_.data(), counts_.data(), counts_.size());
    for (const PointD& p : dots) {
        // Lines were clipped to the area but dots were not, so dots outside the frame are skipped
        // here.
        if (Inside(area_, p.x, p.y))
            g.FillOval(p.x - kDotSize / 2, p.y - kDotSize / 2, kDotSize, kDotSize);
    }
}

void ResponsePlot::Draw(Painter& g, const ResponseSource& source) {
    // A paint may follow any toolkit code (see ClearUpperVectorState).
    ClearUpperVectorState();
    LayOut(g, source);
    g.SetColor(kWhite);
    g.FillRect(0, 0, g.Width(), g.Height());
    if (!drawable_) {
        g.Flush();
        return;
    }

    const std::vector<BandSummary>& summaries = source.summaries;
    // A non-empty selected_ means fill accepted selectedSet, so it is not negative.
    if (!selected_.empty() && selectedSet < static_cast<int>(summaries.size())) {
        const BandSummary& band = summaries[static_cast<size_t>(selectedSet)];
        if (band.HasBand()) {
            const double x1 = std::clamp(XOf(band.bandLowMHz), area_.left, area_.Right());
            const double x2 = std::clamp(XOf(band.bandHighMHz), area_.left, area_.Right());
            // A band of one load is a line, not nothing.
            const double width = std::max(x2 - x1, 2.0);
            g.SetColor(kBandShade);
            g.FillRect(std::min(x1, area_.Right() - width), area_.top, width, area_.height);
        }
    }

    // Drawn before the grid and curves so these stay visible on top of the bars.
    DrawSpread(g);

    g.SetColor(kGridGray);
    g.SetPenSize(1, 1);
    for (const AxisTick& t : xTicks_)
        g.DrawLine(XOf(t.value), area_.top, XOf(t.value), area_.Bottom());
    for (const AxisTick& t : yTicks_)
        g.DrawLine(area_.left, YOf(t.value), area_.Right(), YOf(t.value));

    const double swrCircle = source.swrCircle;
    if (swrCircle > 1) DrawLimit(g, SwrLimitIn(quantity, swrCircle), swrCircle);

    // Previous step first, then the selected one over it, then the preview on top.
    DrawSeries(g, previous_, kBlue);
    DrawSeries(g, selected_, kRed);
    DrawSeries(g, previewed_, previewColor);
    if (!limitSpans.empty() && std::isfinite(limitGamma)) DrawBound(g);

    // The ring marks a point only when the selected series has it and it lies inside the area.
    if (markedPoint >= 0 && static_cast<size_t>(markedPoint) < selected_.size()) {
        const double x = XOf(freqs_[static_cast<size_t>(markedPoint)]);
        const double y = YOf(selected_[static_cast<size_t>(markedPoint)]);
        if (Inside(area_, x, y)) {
            g.SetColor(kBlack);
            g.SetPenSize(1, 1);
            g.DrawOval(x - kRingSize / 2, y - kRingSize / 2, kRingSize, kRingSize);
        }
    }
    DrawMarkers(g);
    DrawFrame(g);
    g.Flush();
}

void ResponsePlot::DrawSpread(Painter& g) const {
    // The transducer loss has a spread of its own: the SWR's does not tell
    // each draw's dissipation.
    const bool loss = quantity == ResponseQuantity::TransducerLoss;
    const std::vector<double>& lows = loss ? spreadLossLowDb : spreadLow;
    const std::vector<double>& highs = loss ? spreadLossHighDb : spreadHigh;
    // The spread needs exactly one low and one high value per load; otherwise none is drawn.
    if (lows.size() != freqs_.size() || highs.size() != freqs_.size()) return;
    // Loss values are used as they are, with infinity turned into a large finite value so it stays
    // placeable and is clamped to the frame. SWR values are converted through |Γ| into the shown
    // quantity: SWR 3 gives |Γ| 0.5 and a return loss of about 6.02 dB.
    const auto value = [this, loss](double v) {
        if (loss) return std::isinf(v) ? 1e300 : v;
        return GammaIn(quantity, (v - 1) / (v + 1));
    };
    // One vertical bar per load from its 5 % to its 95 % value with a tick
    // at either end, batched. The first and last loads sit on the frame,
    // which is drawn last and would hide their bars (rounding may even put
    // them a hair outside): those bars move inside it.
    constexpr double kEdgeSlack = 0.5;
    constexpr double kEdgeInset = 2;
    constexpr double kTick = 3;
    std::vector<PointD> strokes;
    std::vector<size_t> counts;
    for (size_t i = 0; i < freqs_.size(); ++i) {
        double x = XOf(freqs_[i]);
        // Loads more than half a pixel outside the frame are skipped; the rest are pulled
        // kEdgeInset inside it.
        if (!std::isfinite(x) || x < area_.left - kEdgeSlack || x > area_.Right() + kEdgeSlack)
            continue;
        x = std::clamp(x, area_.left + kEdgeInset, area_.Right() - kEdgeInset);
        const double y1 = YOf(value(lows[i]));
        const double y2 = YOf(value(std::isinf(highs[i]) ? 1e300 : highs[i]));
        if (std::isnan(y1)) continue;
        // An unplaceable high value runs the bar to the top of the area, or to the bottom on a
        // downwards axis.
        const double top = std::isnan(y2) ? (yAxis_.downwards ? area_.Bottom() : area_.top) : y2;
        const double a = std::clamp(y1, area_.top, area_.Bottom());
        const double b = std::clamp(top, area_.top, area_.Bottom());
        strokes.push_back({x, a});
        strokes.push_back({x, b});
        counts.push_back(2);
        // A 3 px tick on each side of both ends, cut at the frame.
        for (const double y : {a, b}) {
            strokes.push_back({std::max(x - kTick, area_.left), y});
            strokes.push_back({std::min(x + kTick, area_.Right()), y});
            counts.push_back(2);
        }
    }
    if (counts.empty()) return;
    g.SetColor(kSpreadShade);
    g.SetPenSize(2, 2);
    g.DrawPolylines(strokes.data(), counts.data(), counts.size());
    // The legend in the top right corner: a bar and what it means.
    const std::string legend(kSpreadLegend);
    const double th = g.TextHeight();
    // Text right-aligned 6 px from the frame, with the sample bar 8 px to its left.
    const double textX = area_.Right() - 6 - g.TextWidth(legend);
    const double barX = textX - 8;
    const PointD bar[2] = {{barX, area_.top + 4}, {barX, area_.top + 4 + th}};
    g.DrawPolyline(bar, 2);
    g.SetColor(kBlack);
    g.SetPenSize(1, 1);
    g.DrawText(legend, textX, area_.top + 4 + th * 0.8);
}

void ResponsePlot::DrawMarkers(Painter& g) const {
    const double h = g.TextHeight();
    for (size_t k = 0; k < markers.size(); ++k) {
        // Each marker frequency is placed on its nearest load. A marker without one, or beyond the
        // selected series, is skipped.
        const int i = NearestPoint(freqs_.data(), static_cast<int>(freqs_.size()), markers[k]);
        if (i < 0 || static_cast<size_t>(i) >= selected_.size()) continue;
        const double x = XOf(freqs_[static_cast<size_t>(i)]);
        const double y = YOf(selected_[static_cast<size_t>(i)]);
        if (!Inside(area_, x, y)) continue;
        // A triangle pointing down at the point, the number above it.
        const PointD triangle[4] = {{x, y}, {x - 5, y - 9}, {x + 5, y - 9}, {x, y}};
        g.SetColor(kMarkerColor);
        g.SetPenSize(2, 2);
        g.DrawPolyline(triangle, 4);
        g.SetPenSize(1, 1);
        const std::string number = std::to_string(k + 1);
        g.DrawText(number, x - g.TextWidth(number) / 2, y - 11 - 0.2 * h);
    }
}

std::optional<PlotHit> ResponsePlot::HitTest(double x, double y) const {
    // Answers from the last LayOut, so it needs a prior Draw; nothing is found without a drawable
    // plot or a selected series.
    if (!drawable_ || selected_.empty()) return std::nullopt;
    if (x < area_.left - kHitSlack || x > area_.Right() + kHitSlack || y < area_.top - kHitSlack ||
        y > area_.Bottom() + kHitSlack)
        return std::nullopt;
    // Inverts XOf to get the frequency under the pointer.
    const double target = xAxis_.lo + (x - area_.left) / area_.width * (xAxis_.hi - xAxis_.lo);
    // order_ lists the frequencies ascending with those that are not a
    // number last, so it is partitioned for this search.
    const auto at = std::lower_bound(order_.begin(), order_.end(), target,
                                     [this](size_t i, double f) { return freqs_[i] < f; });
    std::optional<size_t> best;
    auto consider = [&](std::vector<size_t>::const_iterator it) {
        // The end and loads whose frequency is not finite (sorted last) are never chosen.
        if (it == order_.end() || !std::isfinite(freqs_[*it])) return;
        if (!best || std::fabs(freqs_[*it] - target) < std::fabs(freqs_[*best] - target))
            best = *it;
    };
    if (at != order_.begin()) consider(at - 1);
    consider(at);
    if (!best) return std::nullopt;
    PlotHit hit;
    hit.point = static_cast<int>(*best);
    hit.freqMHz = freqs_[*best];
    hit.value = selected_[*best];
    hit.hasPrevious = !previous_.empty();
    // NaN when no previous step is shown.
    hit.previous = hit.hasPrevious ? previous_[*best] : kNaN;
    hit.x = XOf(hit.freqMHz);
    hit.y = YOf(hit.value);
    return hit;
}

std::string ResponseReadoutText(ResponseQuantity quantity, const PlotHit& hit) {
    std::string text = GeneralNumberText(hit.freqMHz) + " MHz   " + Reading(quantity, hit.value);
    // The earlier value uses ValueText, so the quantity's name is not repeated.
    if (hit.hasPrevious) text += " (before: " + ValueText(quantity, hit.previous) + ")";
    return text;
}

}  // namespace vantorel
