#pragma once
// Windows are placed by their frame (title bar and borders included) and always lie wholly
// inside the screen's available area, the desktop without its panels. A window manager
// tells the frame only after the window is on the screen, so a window is placed again, by
// its real frame, as soon as that is known.

#include <QMargins>
#include <QRect>

class QWidget;

namespace kalmir::gui {

struct PlacementRequest {
    bool fromBottomLeft = true;  // false: keep the window where it is, only inside
    int x = 0, y = 0;            // desktop pixels from the lower left corner of the available area
    bool sizable = false;        // a window the user may size is made smaller to fit
};

// The frame rectangle of a window whose frame is `frame` now, placed as asked and kept
// inside `available`. A window that does not fit and may not be sized keeps its size and
// shows its top left corner (its title bar).
QRect FrameRect(const QRect& available, const QRect& frame, const PlacementRequest& request);

// Places the top-level window `w` by its frame at (x, y) desktop pixels from the lower left
// corner of its screen's available area, now and again once its frame is known.
void PlaceByFrame(QWidget* w, int x, int y);

// Keeps a window that the toolkit placed (a dialog centred on its owner or the screen)
// inside its screen's available area.
void KeepInsideScreen(QWidget* w);

}  // namespace kalmir::gui
