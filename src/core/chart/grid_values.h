#pragma once

namespace vantorel {

// The values of the grid's resistance circles and reactance arcs, in drawing
// order.
inline constexpr double kResistanceGrid[] = {0.5, 1, 2, 3, 4, 5, 10};
inline constexpr double kReactanceGrid[] = {0.5, 1, 2, 3, 4, 5, 10, -0.5, -1, -2, -3, -4, -5, -10};

}  // namespace vantorel
