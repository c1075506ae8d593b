#include "window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>

namespace kalmir::gui {
namespace {

QString PositionKey(const QString& key) {
    return QStringLiteral("windows/%1/position").arg(key);
}
QString SizeKey(const QString& key) {
    return QStringLiteral("windows/%1/size").arg(key);
}

qint64 Overlap(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

// `start` moved so that a length `length` from it stays inside [low, low + room).
int Fit(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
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

}  // namespace

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("kalmir"), QStringLiteral("kalmir"));
}

QRect ClampToAreas(const QRect& frame, const QList<QRect>& areas, bool sizable, const QSize& minimum) {
    if (areas.isEmpty()) return frame;
    QRect area = areas.constFirst();
    qint64 best = 0;
    for (const QRect& a : areas) {
        if (const qint64 o = Overlap(frame, a); o > best) {
            best = o;
            area = a;
        }
    }
    QSize size = frame.size();
    if (sizable) size = size.boundedTo(area.size()).expandedTo(minimum);
    return {QPoint(Fit(frame.x(), size.width(), area.x(), area.width()),
                   Fit(frame.y(), size.height(), area.y(), area.height())),
            size};
}

void PlaceWindow(QWidget* w, const QString& key, bool sizable, const std::function<void()>& place) {
    const auto settings = UserSettings();
    const QVariant position = settings->value(PositionKey(key));
    const QVariant size = settings->value(SizeKey(key));
    const bool restoredSize = sizable && size.canConvert<QSize>() && size.toSize().isValid();
    if (restoredSize) w->resize(size.toSize());
    if (settings->contains(PositionKey(key)) && position.canConvert<QPoint>())
        w->move(position.toPoint());
    else
        place();

    // The frame around the client: the window system's decoration, none where there is none.
    const QRect frame = w->frameGeometry();
    const QSize decoration = frame.size() - w->size();
    const QRect fitted = ClampToAreas(frame, AvailableAreas(), restoredSize, w->minimumSize() + decoration);
    if (fitted.size() != frame.size()) w->resize(fitted.size() - decoration);
    if (fitted.topLeft() != frame.topLeft()) w->move(fitted.topLeft());
}

void SaveWindowGeometry(const QWidget* w, const QString& key, bool sizable) {
    const auto settings = UserSettings();
    settings->setValue(PositionKey(key), w->frameGeometry().topLeft());
    if (sizable) settings->setValue(SizeKey(key), w->size());
}

}  // namespace kalmir::gui
