#include "recent_files.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "file_name.h"
#include "menu_ids.h"
#include "user_settings.h"

namespace kalmir::gui {
namespace {

const QString kKey = QStringLiteral("recentFiles");

void Store(const QStringList& files) {
    UserSettings()->setValue(kKey, files);
}

// "&1 name": the entry's number is its mnemonic; an ampersand of the name stays one.
QString EntryText(int number, const QString& path) {
    QString name = ShownFileName(QFileInfo(path).fileName());
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(number).arg(name);
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, std::function<void(const QString&)> open)
    : QObject(menu), menu_(menu), open_(std::move(open)) {
    menu_->setToolTipsVisible(true);
    // Each time the File menu opens, so that it shows what another running program saved.
    if (auto* file = qobject_cast<QMenu*>(menu_->parentWidget()))
        connect(file, &QMenu::aboutToShow, this, &RecentFiles::Refresh);
    Refresh();
}

QStringList RecentFiles::Files() {
    QStringList files;
    for (const QString& f : UserSettings()->value(kKey).toStringList()) {
        // Only absolute names were ever stored; anything else came from elsewhere.
        if (f.isEmpty() || !QDir::isAbsolutePath(f) || files.contains(f)) continue;
        files.append(f);
        if (files.size() == kMaxFiles) break;
    }
    return files;
}

void RecentFiles::Add(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxFiles) files.removeLast();
    Store(files);
    Refresh();
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    Store(files);
    Refresh();
}

void RecentFiles::Refresh() {
    const QStringList files = Files();
    // The entry being chosen may be one of these: it goes once its signal has been handled.
    for (QAction* old : menu_->actions()) {
        menu_->removeAction(old);
        old->deleteLater();
    }
    int number = 0;
    for (const QString& path : files) {
        ++number;
        auto* entry = menu_->addAction(EntryText(number, path));
        entry->setObjectName(QStringLiteral("menu_%1").arg(IDM_RECENT_FILE_FIRST + number - 1));
        entry->setToolTip(ShownFileName(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        connect(entry, &QAction::triggered, this, [this, path] { open_(path); });
    }
    menu_->menuAction()->setEnabled(!files.isEmpty());
}

}  // namespace kalmir::gui
