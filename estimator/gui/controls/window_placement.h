#pragma once
// Windows are placed by their frame (title bar and borders included) and always lie wholly
// inside the available area of a screen that exists now (the desktop without its panels).
// A window manager tells the frame only after the window is on the screen, so a window is
// placed again, by its real frame, as soon as that is known.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kalmir::gui {

enum class Placing {
    FromLowerLeft,  // (x, y) desktop pixels from the lower left corner of the available area
    FrameAt,        // the frame's top left corner at the desktop point (x, y)
    WhereItIs,      // the window stays where it stands, only inside
};

struct PlacementRequest {
    Placing placing = Placing::FromLowerLeft;
    int x = 0, y = 0;
    bool sizable = false;  // a window the user may size is made smaller to fit
};

// The frame rectangle `frame` moved, and for a sizable window shrunk (not below `minimum`),
// so that it lies inside one of `areas`: the area it overlaps most, or the first area when it
// overlaps none. A window that does not fit and may not be sized keeps its size and shows its
// top left corner (its title bar) at the area's top left.
QRect ClampToAreas(const QRect& frame, const QList<QRect>& areas, bool sizable, const QSize& minimum);

// The frame rectangle of a window whose frame is `frame` now, placed as asked and kept
// inside `available`.
QRect FrameRect(const QRect& available, const QRect& frame, const PlacementRequest& request);

// The available areas of today's screens, the primary screen's first.
QList<QRect> AvailableAreas();

// Places the top-level window `w` by its frame at (x, y) desktop pixels from the lower left
// corner of its screen's available area, now and again once its frame is known.
void PlaceByFrame(QWidget* w, int x, int y);

// Places the top-level window `w` with its frame's top left corner at the desktop point
// `topLeft` (where the frame stood when it was last seen), kept wholly on one of today's
// screens, now and again once its frame is known.
void PlaceFrameAt(QWidget* w, const QPoint& topLeft);

// Keeps a window where it stands (placed by the toolkit, or where the user left it last time)
// but wholly on one of today's screens, now and again once its frame is known.
void KeepInsideScreen(QWidget* w);

}  // namespace kalmir::gui
