#pragma once

#include <QRect>

// Where a window of `size` goes so that it leaves `avoid` (what it must not
// hide, such as a chart showing its preview) uncovered: to the right of it,
// else to its left, else below, else above, each kept on `screen`; when no
// side has room, where it covers the least of `avoid`. All in global
// coordinates, frames included.
QRect PlaceBeside(QSize size, const QRect& avoid, const QRect& screen);
