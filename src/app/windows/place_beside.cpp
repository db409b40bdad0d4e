/*
 * Chooses where a new window appears: four candidate rectangles beside the owner's frame, each
 * moved onto the screen's available area and scored by how much of the owner they still cover.
 * PlaceNewWindow supplies the owner's frame, the screen and an estimated frame size to
 * PlaceBeside.
 */
#include "windows/place_beside.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kGap = 8;

// `r` moved onto `screen` as far as it fits.
QRect KeptOn(QRect r, const QRect& screen) {
    // The max keeps clamp's upper bound at or above its lower one, so a window wider than the
    // screen sits at the screen's left edge.
    r.moveLeft(std::clamp(r.left(), screen.left(),
                          std::max(screen.left(), screen.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), screen.top(),
                         std::max(screen.top(), screen.bottom() - r.height() + 1)));
    return r;
}

long long Area(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

}  // namespace

QRect PlaceBeside(QSize size, const QRect& avoid, const QRect& screen) {
    const QRect candidates[] = {
        QRect(QPoint(avoid.right() + 1 + kGap, avoid.top()), size),
        QRect(QPoint(avoid.left() - kGap - size.width(), avoid.top()), size),
        QRect(QPoint(avoid.left(), avoid.bottom() + 1 + kGap), size),
        QRect(QPoint(avoid.left(), avoid.top() - kGap - size.height()), size),
    };
    QRect best;
    long long least = -1;
    for (const QRect& c : candidates) {
        const QRect placed = KeptOn(c, screen);
        const long long covered = Area(placed.intersected(avoid));
        // Strict less keeps the earlier side on a tie, so right beats left when both cover the
        // same area.
        if (least < 0 || covered < least) {
            best = placed;
            least = covered;
        }
        // The first side that covers nothing wins outright.
        if (covered == 0) break;
    }
    return best;
}

void PlaceNewWindow(QWidget& window, const QWidget& owner) {
    const QScreen* screen =
        owner.screen() != nullptr ? owner.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The frame is not known before the first show; allow for a usual one.
    const QSize frame =
        window.isVisible() ? window.frameGeometry().size() : window.size() + QSize(16, 40);
    window.move(PlaceBeside(frame, owner.frameGeometry(), screen->availableGeometry()).topLeft());
}
