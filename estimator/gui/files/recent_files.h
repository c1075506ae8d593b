#pragma once
// File > Recent files: the last user data files opened or saved, the most recent first,
// kept in the user's settings so that every run (and every program running at the same
// time) shares them. An entry shows the file's name, with its folder as the tooltip; a file
// that is gone is still offered, and choosing it takes it off the list.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace kalmir::gui {

class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 8;

    // Fills `menu` (the submenu of File) and asks `open` for the file of a chosen entry.
    RecentFiles(QMenu* menu, std::function<void(const QString& path)> open);

    // The list as the settings hold it now.
    static QStringList Files();
    // `path` (absolute) moves to the top; the ninth and later drop off.
    void Add(const QString& path);
    void Remove(const QString& path);

    // The entries again from the settings, which another running program may have changed.
    void Refresh();

private:
    QMenu* menu_;
    std::function<void(const QString&)> open_;
};

}  // namespace kalmir::gui
