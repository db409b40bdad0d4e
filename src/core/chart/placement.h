#pragma once

#include <cmath>
#include <cstddef>

#include "chart/painter.h"

namespace vantorel {

// Beyond this distance from the origin a coordinate cannot belong to any
// drawing surface; rasterisers either overflow on such values or draw long
// streaks towards them, so painter adapters leave such primitives out.
inline constexpr double kMaxPlaceableCoordinate = 1e7;

inline bool Placeable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxPlaceableCoordinate;
}
inline bool Placeable(PointD p) {
    return Placeable(p.x) && Placeable(p.y);
}
inline bool Placeable(double a, double b, double c, double d) {
    return Placeable(a) && Placeable(b) && Placeable(c) && Placeable(d);
}

// Calls draw(first, count) for every run of at least two consecutive
// placeable points: a polyline is broken at the points that cannot be
// placed instead of being dropped whole.
template <typename Draw>
void ForEachPlaceableRun(const PointD* points, size_t count, Draw&& draw) {
    size_t start = 0;
    while (start < count) {
        while (start < count && !Placeable(points[start])) ++start;
        size_t end = start;
        while (end < count && Placeable(points[end])) ++end;
        if (end - start >= 2) draw(points + start, end - start);
        start = end;
    }
}

// The part of a surface where a primitive can leave a mark: the surface
// rectangle widened by what a pen or antialiasing adds around a shape.
struct VisibleArea {
    double left = -HUGE_VAL, top = -HUGE_VAL, right = HUGE_VAL, bottom = HUGE_VAL;

    // Whether the box from (x1, y1) to (x2, y2), corners in any order, lies
    // wholly to one side of the area (a NaN corner counts as inside).
    bool Misses(double x1, double y1, double x2, double y2) const {
        return (x1 < left && x2 < left) || (x1 > right && x2 > right) || (y1 < top && y2 < top) ||
               (y1 > bottom && y2 > bottom);
    }
};

// Calls draw(first, count) for every run of consecutive segments that can
// show: a polyline is broken at points that cannot be placed and around
// segments lying wholly to one side of `area`, which cannot leave a mark.
// With an unbounded area this is ForEachPlaceableRun.
template <typename Draw>
void ForEachVisibleRun(const PointD* points, size_t count, const VisibleArea& area, Draw&& draw) {
    const auto shows = [&](size_t i) {
        const PointD a = points[i];
        const PointD b = points[i + 1];
        return Placeable(a) && Placeable(b) && !area.Misses(a.x, a.y, b.x, b.y);
    };
    size_t i = 0;
    while (i + 1 < count) {
        while (i + 1 < count && !shows(i)) ++i;
        const size_t start = i;
        while (i + 1 < count && shows(i)) ++i;
        if (i > start) draw(points + start, i - start + 1);
    }
}

}  // namespace vantorel
