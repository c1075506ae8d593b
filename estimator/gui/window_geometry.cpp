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
    if (sizable && size.canConvert<QSize>() && size.toSize().isValid()) w->resize(size.toSize());
    w->show();
    if (!settings->contains(PositionKey(key)) || !position.canConvert<QPoint>()) {
        place();
        return;
    }
    // The place saved is the frame's; the window manager adds the frame only later.
    PlaceFrameAt(w, position.toPoint());
}

void SaveWindowGeometry(const QWidget* w, const QString& key, bool sizable) {
    const auto settings = UserSettings();
    settings->setValue(PositionKey(key), w->frameGeometry().topLeft());
    if (sizable) settings->setValue(SizeKey(key), w->size());
}

}  // namespace kalmir::gui
