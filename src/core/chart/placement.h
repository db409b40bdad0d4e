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

}  // namespace vantorel
