/*
 * Works out where a top-level window's frame should lie and then resizes and moves the window to
 * match. The public placing calls build a PlacementRequest and hand it to Place, which applies it
 * at once and, while no frame shows yet, leaves a FramePlacer on the window to apply it a second
 * time. The rectangle functions work in frame coordinates and touch no widget; Apply converts
 * between those and the inner size that the widget takes.
 */
#include "controls/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kalmir::gui {
namespace {

// Until the frame is there, both rectangles are equal. A frameless window looks the same, so its
// second placing waits for activation.
bool FrameKnown(const QWidget* w) {
    return w->frameGeometry() != w->geometry();
}

// A fixed size shows as equal minimum and maximum sizes.
bool Sizable(const QWidget* w) {
    return w->minimumSize() != w->maximumSize();
}

qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

// `start` moved so that a length `length` from it stays inside [low, low + room).
int Fit(int start, int length, int low, int room) {
    // This test also keeps the bounds of the clamp in order. With low 0 and room 1000, a length of
    // 300 starting at 900 moves to 700, while a length of 1200 starts at 0.
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

void Apply(QWidget* w, const PlacementRequest& request) {
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    // The thickness of the frame on each side, all zero while the frame is unknown.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    QRect target;
    if (request.placing == Placing::FromLowerLeft) {
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        target = FrameRect(screen->availableGeometry(), frame, request);
    } else {
        // Asked again once the frame is known, a point stays the same while the frame under
        // it grows by the title bar and borders.
        const QRect asked =
            request.placing == Placing::FrameAt ? QRect(QPoint(request.x, request.y), frame.size()) : frame;
        // The widget's minimum excludes the frame, so the margins are added before it is compared
        // with frame sizes.
        const QSize minimum = w->minimumSize().grownBy(margins);
        target = ClampToAreas(asked, AvailableAreas(), request.sizable, minimum);
    }
    // resize takes the inner size, so the margins come off again; move takes the frame's corner as
    // it is.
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
            // Set before Apply, whose own move and resize can send further events here. The object
            // is inside its own event filter, so its deletion is deferred.
            done_ = true;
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
    if (!FrameKnown(w)) new FramePlacer(w, request);
}

}  // namespace

QRect ClampToAreas(const QRect& frame, const QList<QRect>& areas, bool sizable, const QSize& minimum) {
    if (areas.isEmpty()) return frame;
    QRect area = areas.constFirst();
    // Only a strictly larger overlap replaces the choice, so a tie keeps the earlier area and no
    // overlap keeps the first.
    qint64 best = 0;
    for (const QRect& a : areas) {
        if (const qint64 o = Overlap(frame, a); o > best) {
            best = o;
            area = a;
        }
    }
    QSize size = frame.size();
    // The minimum is applied last and wins: an area 800 wide with a minimum of 900 gives 900,
    // which Fit then sets at the area's left edge.
    if (sizable) size = size.boundedTo(area.size()).expandedTo(minimum);
    return {QPoint(Fit(frame.x(), size.width(), area.x(), area.width()),
                   Fit(frame.y(), size.height(), area.y(), area.height())),
            size};
}

QRect FrameRect(const QRect& available, const QRect& frame, const PlacementRequest& request) {
    QRect asked = frame;
    if (request.placing == Placing::FromLowerLeft) {
        QSize size = frame.size();
        if (request.sizable) size = size.boundedTo(available.size());
        // The size is reduced first because the top edge depends on the height. In an area with
        // top 0 and height 1000, y 50 and height 300 give a top of 650.
        asked.moveTo(available.left() + request.x,
                     available.top() + available.height() - request.y - size.height());
    } else if (request.placing == Placing::FrameAt) {
        asked.moveTo(request.x, request.y);
    }
    return ClampToAreas(asked, {available}, request.sizable, QSize(0, 0));
}

QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    for (const QScreen* s : QGuiApplication::screens()) areas.append(s->availableGeometry());
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        // The primary screen first: it takes a window that stood on no screen of today.
        areas.removeOne(primary->availableGeometry());
        areas.prepend(primary->availableGeometry());
    }
    return areas;
}

void PlaceByFrame(QWidget* w, int x, int y) {
    // Sizable is read here once and kept for the second placing, so size limits must be set before
    // this call.
    Place(w, {Placing::FromLowerLeft, x, y, Sizable(w)});
}

void PlaceFrameAt(QWidget* w, const QPoint& topLeft) {
    Place(w, {Placing::FrameAt, topLeft.x(), topLeft.y(), Sizable(w)});
}

void KeepInsideScreen(QWidget* w) {
    Place(w, {Placing::WhereItIs, 0, 0, Sizable(w)});
}

}  // namespace kalmir::gui
