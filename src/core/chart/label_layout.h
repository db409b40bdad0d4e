#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "chart/painter.h"

namespace vantorel {

// A label's box on the surface.
struct LabelBox {
    double left, top, right, bottom;
    bool Overlaps(const LabelBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// Labels placed so far; a label that would cover one of them is left out,
// so the labels never run into each other however small the chart. The
// boxes are kept in a grid of buckets about a line high, so that a dense
// sweep's thousands of candidates each cost a look at a few buckets.
class LabelLayout {
  public:
    explicit LabelLayout(Painter& g);

    double Height() const { return height_; }
    double Width(const std::string& text) const { return g_.TextWidth(text); }

    // Whether `box` is clear of every label placed so far.
    bool Fits(const LabelBox& box) const;
    // Takes `box` as placed, whether or not it fits.
    void Take(const LabelBox& box);

    // The text with its box's top left at (left, top), unless it would
    // overlap a label drawn before.
    bool Draw(const std::string& text, double left, double top);

  private:
    // The buckets a box covers, or false for a box that lies too far off
    // any surface to be kept in the grid (it is then overlapped by nothing,
    // as a box with a NaN edge is).
    bool Cells(const LabelBox& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
    static uint64_t Key(int64_t cx, int64_t cy);

    Painter& g_;
    double height_;
    double cellWidth_;
    double cellHeight_;
    std::vector<LabelBox> placed_;
    // The boxes kept out of the grid.
    std::vector<LabelBox> outside_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};

// How densely a set's frequency labels are drawn: up to this many points
// every point is labelled with its full frequency, as the chart always did.
inline constexpr int kLabelEveryPointUpTo = 30;

// The label of point i of the frequencies f[0..count-1] (in the order
// plotted): f[i] rounded to the fewest significant digits (at most 7) that
// keep it nearer to f[i] than to either neighbour's frequency, so that
// neighbouring labels read differently ("118.3" in a sweep of 0.18 MHz
// steps, not "118.3015964608579").
std::string RoundedFrequencyText(const double* f, int count, int i);

}  // namespace vantorel
