#pragma once
// Where the main window and the task windows stand: remembered between runs in the user's
// settings, and never placed partly off the screens that exist now.

#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QSettings;
class QWidget;

namespace kalmir::gui {

// The desktop program's settings in the user's configuration folder
// ($XDG_CONFIG_HOME/kalmir/kalmir.conf).
std::unique_ptr<QSettings> UserSettings();

// The frame rectangle `frame` moved, and for a sizable window shrunk (not below `minimum`),
// so that it lies inside the available area of a screen: the area it overlaps most, or the
// first area when it overlaps none. A fixed window larger than the area keeps its size and
// stands at the area's top left corner.
QRect ClampToAreas(const QRect& frame, const QList<QRect>& areas, bool sizable, const QSize& minimum);

// Places the shown window `w` where it stood when the program last ended (the size too when
// it is sizable), or else as `place` puts it; then clamps it to the screens (ClampToAreas).
// A remembered size shrinks to fit the screen; the window's own first size stays as it is.
void PlaceWindow(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place);

// Remembers the position of `w`, and its size when it is sizable.
void SaveWindowGeometry(const QWidget* w, const QString& key, bool sizable);

}  // namespace kalmir::gui
