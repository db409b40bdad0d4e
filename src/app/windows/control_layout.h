#pragma once

#include <QRect>
#include <QSize>
#include <span>

class QWidget;

// A window's control geometry as data: each control's object name, its
// rectangle at the window's design size, and the edges of the window it
// keeps its distance to when the window is resized.
struct ControlPlace {
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8, LeftTop = Left | Top };

    const char* objectName;
    QRect atDesignSize;
    int anchors;
};

// The rectangle of `place` in a content area of `size` laid out for
// `designSize`: a control anchored on the right (bottom) only moves with
// that edge; anchored on both sides, it stretches.
QRect PlacedRect(const ControlPlace& place, QSize designSize, QSize size);

// Places every listed child of `content` (found by object name).
void ApplyLayout(QWidget& content, std::span<const ControlPlace> places, QSize designSize,
                 QSize size);
