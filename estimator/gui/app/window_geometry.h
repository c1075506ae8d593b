#pragma once
// Where the main window and the task windows stand: remembered between runs in the user's
// settings, and never placed partly off the screens that exist now.

#include <QString>
#include <functional>

#include "files/user_settings.h"

class QWidget;

namespace kalmir::gui {

// Shows the window `w` where it stood when the program last ended (in the size it had then
// when it is sizable, never below its minimum size hint), but wholly on one of today's
// screens; a window with no remembered place is shown and then placed by `place`.
void ShowInRememberedPlace(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place);

// Remembers the position of `w`, and its size when it is sizable, in `settings`, if `w` was
// shown with ShowInRememberedPlace in this run; a window never shown leaves what is stored as
// it is.
void SaveWindowGeometry(Settings& settings, const QWidget* w, const QString& key, bool sizable);

}  // namespace kalmir::gui
