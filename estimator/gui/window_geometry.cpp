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

void PlaceWindow(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place) {
    const auto settings = UserSettings();
    const QVariant position = settings->value(PositionKey(key));
    const QVariant size = settings->value(SizeKey(key));
    const bool restoredSize = sizable && size.canConvert<QSize>() && size.toSize().isValid();
    if (restoredSize) w->resize(size.toSize());
    if (!settings->contains(PositionKey(key)) || !position.canConvert<QPoint>()) {
        place();
        return;
    }
    w->move(position.toPoint());
    KeepInsideScreen(w);
}

void SaveWindowGeometry(const QWidget* w, const QString& key, bool sizable) {
    const auto settings = UserSettings();
    settings->setValue(PositionKey(key), w->frameGeometry().topLeft());
    if (sizable) settings->setValue(SizeKey(key), w->size());
}

}  // namespace kalmir::gui
