#include "chart/label_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/number_text.h"

namespace vantorel {

namespace {

// Beyond this many buckets from the origin a box cannot belong to a
// surface; such boxes are kept out of the grid.
constexpr double kMaxCell = 1e9;

}  // namespace

LabelLayout::LabelLayout(Painter& g)
    : g_(g),
      height_(g.TextHeight()),
      // A label is a short number: a few digits wide, a line high.
      cellWidth_(height_ > 0 ? 3 * height_ : 1),
      cellHeight_(height_ > 0 ? height_ : 1) {}

bool LabelLayout::Cells(const LabelBox& box, int64_t& x0, int64_t& y0, int64_t& x1,
                        int64_t& y1) const {
    const double l = std::floor(box.left / cellWidth_);
    const double t = std::floor(box.top / cellHeight_);
    const double r = std::floor(box.right / cellWidth_);
    const double b = std::floor(box.bottom / cellHeight_);
    // Not written as "> kMaxCell": NaN edges leave the grid too.
    const auto inRange = [](double v) { return std::fabs(v) <= kMaxCell; };
    if (!inRange(l) || !inRange(t) || !inRange(r) || !inRange(b) || r - l > 64 || b - t > 64)
        return false;
    x0 = static_cast<int64_t>(l);
    y0 = static_cast<int64_t>(t);
    x1 = static_cast<int64_t>(r);
    y1 = static_cast<int64_t>(b);
    return true;
}

uint64_t LabelLayout::Key(int64_t cx, int64_t cy) {
    return (static_cast<uint64_t>(cx) << 32) ^ (static_cast<uint64_t>(cy) & 0xffffffffu);
}

bool LabelLayout::Fits(const LabelBox& box) const {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!Cells(box, x0, y0, x1, y1)) {
        // Far off or unplaceable: compared with every label, as a plain
        // list would (there are few such).
        return std::none_of(placed_.begin(), placed_.end(),
                            [&](const LabelBox& b) { return b.Overlaps(box); });
    }
    for (int64_t cy = y0; cy <= y1; ++cy) {
        for (int64_t cx = x0; cx <= x1; ++cx) {
            const auto it = cells_.find(Key(cx, cy));
            if (it == cells_.end()) continue;
            for (uint32_t k : it->second) {
                if (placed_[k].Overlaps(box)) return false;
            }
        }
    }
    for (const LabelBox& b : outside_) {
        if (b.Overlaps(box)) return false;
    }
    return true;
}

void LabelLayout::Take(const LabelBox& box) {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const auto index = static_cast<uint32_t>(placed_.size());
    placed_.push_back(box);
    if (!Cells(box, x0, y0, x1, y1)) {
        outside_.push_back(box);
        return;
    }
    for (int64_t cy = y0; cy <= y1; ++cy) {
        for (int64_t cx = x0; cx <= x1; ++cx) cells_[Key(cx, cy)].push_back(index);
    }
}

bool LabelLayout::Draw(const std::string& text, double left, double top) {
    const LabelBox box{left, top, left + Width(text), top + height_};
    if (!Fits(box)) return false;
    Take(box);
    // The baseline sits at four fifths of the line.
    g_.DrawText(text, left, top + 0.8 * height_);
    return true;
}

namespace {

// v rounded to `digits` significant digits, as the nearest double.
double RoundToDigits(double v, int digits) {
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    if (ec != std::errc()) return v;
    double rounded = v;
    std::from_chars(buf, end, rounded);
    return rounded;
}

}  // namespace

std::string RoundedFrequencyText(const double* f, int count, int i) {
    constexpr int kMaxDigits = 7;
    const double v = f[i];
    if (!std::isfinite(v) || v == 0) return GeneralNumberText(v);
    // The nearest neighbour; a neighbour at the same frequency (or none
    // that is finite) asks for the most digits.
    double gap = HUGE_VAL;
    for (int j : {i - 1, i + 1}) {
        if (j < 0 || j >= count || !std::isfinite(f[j])) continue;
        gap = std::min(gap, std::fabs(f[j] - v));
    }
    if (gap == HUGE_VAL) gap = 0;
    for (int digits = 1; digits < kMaxDigits; ++digits) {
        const double rounded = RoundToDigits(v, digits);
        if (std::fabs(rounded - v) < gap / 2) return GeneralNumberText(rounded);
    }
    return GeneralNumberText(RoundToDigits(v, kMaxDigits));
}

}  // namespace vantorel
