#pragma once
// Placing a window of its own next to the window it belongs to, its frame wholly inside the
// available area of that window's screen.

class QWidget;

namespace kalmir::gui {

// Moves `w` (shown or about to be) to a little below and right of `near`'s frame and then,
// where that would leave part of it off the screen, back inside; a window larger than the
// screen is shrunk to it.
void PlaceNear(QWidget* w, const QWidget* near);

}  // namespace kalmir::gui
