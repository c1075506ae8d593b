/*
 * Places a window by its frame, title bar and borders included, and keeps it within the available
 * area of its screen. Both entry points go through Place, which applies the request at once and,
 * while the frame is not known yet, leaves a FramePlacer to apply it again. FrameRect does the
 * arithmetic without touching a window.
 */
#include "window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kalmir::gui {
namespace {

// Frame and inner rectangle are equal until the window manager has added its frame. For a window
// that never gets one they stay equal, which is why FramePlacer also accepts activation.
bool FrameKnown(const QWidget* w) {
    return w->frameGeometry() != w->geometry();
}

bool Sizable(const QWidget* w) {
    return w->minimumSize() != w->maximumSize();
}

void Apply(QWidget* w, const PlacementRequest& request) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    // resize takes the inner size but move takes the frame's corner, so the margins are taken off
    // the target size only.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect target = FrameRect(screen->availableGeometry(), frame, request);
    if (target.size() != frame.size()) w->resize(target.size().shrunkBy(margins));
    if (target.topLeft() != frame.topLeft()) w->move(target.topLeft());
}

// Places a window again once the window manager has given it its frame: at the first move
// that shows the frame, or at the latest when the window becomes active.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget* w, const PlacementRequest& request) : QObject(w), window_(w), request_(request) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != window_ || done_) return false;
        const bool moved = e->type() == QEvent::Move || e->type() == QEvent::Show;
        if ((moved && FrameKnown(window_)) || e->type() == QEvent::WindowActivate) {
            done_ = true;
            // Removed before Apply, whose own resize and move send this window further events.
            window_->removeEventFilter(this);
            Apply(window_, request_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window_;
    PlacementRequest request_;
    bool done_ = false;
};

void Place(QWidget* w, const PlacementRequest& request) {
    Apply(w, request);
    // The placer is a child of the window, so it goes with it if the frame never comes.
    if (!FrameKnown(w)) new FramePlacer(w, request);
}

}  // namespace

QRect FrameRect(const QRect& available, const QRect& frame, const PlacementRequest& request) {
    QSize size = frame.size();
    if (request.sizable) size = size.boundedTo(available.size());
    QPoint topLeft = frame.topLeft();
    // The offsets run from the area's lower left corner to the frame's. With an area 1040 high
    // from 0, y of 20 and a height of 300, the top is 720.
    if (request.fromBottomLeft)
        topLeft = {available.left() + request.x,
                   available.top() + available.height() - request.y - size.height()};
    // Right and bottom edges first, then left and top: a window larger than the area shows
    // its title bar.
    topLeft.setX(std::max(available.left(),
                          std::min(topLeft.x(), available.left() + available.width() - size.width())));
    topLeft.setY(std::max(available.top(),
                          std::min(topLeft.y(), available.top() + available.height() - size.height())));
    return {topLeft, size};
}

void PlaceByFrame(QWidget* w, int x, int y) {
    Place(w, {true, x, y, Sizable(w)});
}

void KeepInsideScreen(QWidget* w) {
    Place(w, {false, 0, 0, Sizable(w)});
}

}  // namespace kalmir::gui
