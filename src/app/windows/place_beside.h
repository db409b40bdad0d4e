#pragma once

#include <QRect>

// Where a window of `size` goes so that it leaves `avoid` (what it must not
// hide, such as a chart showing its preview) uncovered: to the right of it,
// else to its left, else below, else above, each kept on `screen`; when no
// side has room, where it covers the least of `avoid`. All in global
// coordinates, frames included.
QRect PlaceBeside(QSize size, const QRect& avoid, const QRect& screen);

class QWidget;

// Places a window of the document that is about to be shown for the first
// time on the screen of `owner` (its document window): beside it where
// there is room, else where it covers least of it, always within that
// screen's available area as far as the window's size allows. A window
// manager never has to guess, and a screen other than the first is kept.
void PlaceNewWindow(QWidget& window, const QWidget& owner);
