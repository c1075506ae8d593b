/*
 * Settles the window's size before its position, since the clamping needs the final frame size.
 */
#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kalmir::gui {

void PlaceNear(QWidget* w, const QWidget* near) {
    const QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame adds to the client on every side; before the first show it is not known.
    const QRect frame = w->frameGeometry();
    const int extraW = frame.width() - w->width(), extraH = frame.height() - w->height();
    // resize() takes the client size, so the frame's extra comes off: with 30 extra in a 1000-high
    // area, the client gets at most 970.
    if (frame.width() > area.width() || frame.height() > area.height())
        w->resize(std::min(w->width(), area.width() - extraW), std::min(w->height(), area.height() - extraH));
    constexpr int kOffset = 40;
    QPoint at = near ? near->frameGeometry().topLeft() + QPoint(kOffset, kOffset) : area.topLeft();
    const QSize size = w->frameGeometry().size();
    // right() is the last pixel inside, hence the + 1; std::max keeps clamp's bounds ordered if a
    // minimum size leaves the window too wide.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    w->move(at);
}

}  // namespace kalmir::gui
