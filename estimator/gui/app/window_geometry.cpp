#include "app/window_geometry.h"

#include <QWidget>
#include <algorithm>

#include "controls/window_placement.h"

namespace kalmir::gui {
namespace {

QString PositionKey(const QString& key) {
    return QStringLiteral("windows/%1/position").arg(key);
}
QString SizeKey(const QString& key) {
    return QStringLiteral("windows/%1/size").arg(key);
}

// Set on a window once it has been shown in its remembered place in this run: only such a
// window has a place of its own to remember. One that was never shown (the main window when
// the program ends at the configuration question) keeps the place stored last time.
constexpr char kShownProperty[] = "kalmirShownInRun";

// The settings file is the user's and may hold any number. A coordinate is kept within the
// largest size a window can have, far beyond any screen, so that a window's size added to it
// never leaves the range of the numbers the placing works with.
constexpr int kCoordinateLimit = QWIDGETSIZE_MAX;

QPoint BoundedPosition(const QPoint& p) {
    return {std::clamp(p.x(), -kCoordinateLimit, kCoordinateLimit),
            std::clamp(p.y(), -kCoordinateLimit, kCoordinateLimit)};
}

// A remembered size no larger than the largest available area of today's screens: the window
// system takes the window in that size before the window is placed, and a size beyond what it
// can hold comes out somewhere else.
QSize BoundedSize(const QSize& s) {
    QSize largest(0, 0);
    for (const QRect& area : AvailableAreas()) largest = largest.expandedTo(area.size());
    return largest.isEmpty() ? s : s.boundedTo(largest);
}

}  // namespace

void ShowInRememberedPlace(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place) {
    const auto settings = UserSettings();
    const QVariant position = settings->value(PositionKey(key));
    const QVariant size = settings->value(SizeKey(key));
    // Sized before it is shown: a window manager that is still framing the window may give
    // it back the size it was shown in.
    // Never smaller than the least the window shows whole, whatever the settings say.
    if (sizable && size.canConvert<QSize>() && size.toSize().isValid())
        w->resize(BoundedSize(size.toSize()).expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()));
    w->show();
    w->setProperty(kShownProperty, true);
    if (!settings->contains(PositionKey(key)) || !position.canConvert<QPoint>()) {
        place();
        return;
    }
    // The place saved is the frame's; the window manager adds the frame only later.
    PlaceFrameAt(w, BoundedPosition(position.toPoint()));
}

void SaveWindowGeometry(Settings& settings, const QWidget* w, const QString& key, bool sizable) {
    if (!w->property(kShownProperty).toBool()) return;
    settings.setValue(PositionKey(key), w->frameGeometry().topLeft());
    if (sizable) settings.setValue(SizeKey(key), w->size());
}

}  // namespace kalmir::gui
