#include "window_geometry.h"

#include <QSettings>
#include <QWidget>

#include "window_placement.h"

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

}  // namespace

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("kalmir"), QStringLiteral("kalmir"));
}

void ShowInRememberedPlace(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place) {
    const auto settings = UserSettings();
    const QVariant position = settings->value(PositionKey(key));
    const QVariant size = settings->value(SizeKey(key));
    // Sized before it is shown: a window manager that is still framing the window may give
    // it back the size it was shown in.
    // Never smaller than the least the window shows whole, whatever the settings say.
    if (sizable && size.canConvert<QSize>() && size.toSize().isValid())
        w->resize(size.toSize().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()));
    w->show();
    w->setProperty(kShownProperty, true);
    if (!settings->contains(PositionKey(key)) || !position.canConvert<QPoint>()) {
        place();
        return;
    }
    // The place saved is the frame's; the window manager adds the frame only later.
    PlaceFrameAt(w, position.toPoint());
}

void SaveWindowGeometry(const QWidget* w, const QString& key, bool sizable) {
    if (!w->property(kShownProperty).toBool()) return;
    const auto settings = UserSettings();
    settings->setValue(PositionKey(key), w->frameGeometry().topLeft());
    if (sizable) settings->setValue(SizeKey(key), w->size());
}

}  // namespace kalmir::gui
