/*
 * Computes each control's rectangle from its design rectangle and anchors, and applies the results
 * to a window's direct children found by object name.
 */
#include "windows/control_layout.h"

#include <QWidget>

QRect PlacedRect(const ControlPlace& place, QSize designSize, QSize size) {
    // The growth per axis: designed 400 wide and now 500 gives dw 100, so a Right-only control at
    // x 300 moves to x 400, while a Left|Right one 80 wide becomes 180 wide.
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    QRect r = place.atDesignSize;
    const auto has = [&place](ControlPlace::Anchor a) { return (place.anchors & a) != 0; };
    if (has(ControlPlace::Right)) {
        if (has(ControlPlace::Left)) {
            r.setWidth(r.width() + dw);
        } else {
            r.translate(dw, 0);
        }
    }
    if (has(ControlPlace::Bottom)) {
        if (has(ControlPlace::Top)) {
            r.setHeight(r.height() + dh);
        } else {
            r.translate(0, dh);
        }
    }
    return r;
}

void ApplyLayout(QWidget& content, std::span<const ControlPlace> places, QSize designSize,
                 QSize size) {
    for (const ControlPlace& place : places) {
        // A name with no matching direct child is skipped without notice.
        if (auto* w = content.findChild<QWidget*>(QLatin1String(place.objectName),
                                                  Qt::FindDirectChildrenOnly)) {
            w->setGeometry(PlacedRect(place, designSize, size));
        }
    }
}
