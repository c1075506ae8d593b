#include "files/recent_files.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

#include "controls/qt_text.h"
#include "desktop_texts.h"
#include "files/file_name.h"
#include "files/user_settings.h"
#include "format.h"
#include "menu_ids.h"

namespace kalmir::gui {
namespace {

const QString kKey = QStringLiteral("recentFiles");

void Store(const QStringList& files) {
    UserSettings()->setValue(kKey, files);
}

namespace dt = desktop_text;

constexpr char kEntryProperty[] = "kalmirRecentEntry";

// The parts of the folder of `path`, as shown.
QStringList FolderParts(const QString& path) {
    return ShownFileName(QFileInfo(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// For each file, as much of its folder as tells it from the other files of the same name:
// nothing for a name of its own, else the folder's last parts ("…/two") or the whole folder.
QStringList TellingFolders(const QStringList& files) {
    QStringList names, telling;
    QList<QStringList> parts;
    for (const QString& f : files) {
        names << QFileInfo(f).fileName();
        parts << FolderParts(f);
        telling << QString();
    }
    // The last `k` parts of a folder, and whether they are all of them.
    const auto tail = [&parts](qsizetype i, qsizetype k) {
        return std::pair(parts[i].mid(std::max<qsizetype>(0, parts[i].size() - k)), k >= parts[i].size());
    };
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (names.count(names[i]) < 2) continue;
        qsizetype k = 1;
        for (;; ++k) {
            bool alone = true;
            for (qsizetype j = 0; j < files.size() && alone; ++j)
                if (j != i && names[j] == names[i] && tail(j, k) == tail(i, k)) alone = false;
            if (alone || tail(i, k).second) break;
        }
        const auto [shown, whole] = tail(i, k);
        const QString joined = shown.join(QLatin1Char('/'));
        telling[i] = whole ? QLatin1Char('/') + joined
                           : ToQString(Format(dt::kRecentFolderTail, joined.toStdString()));
    }
    return telling;
}

// "&1 name", or "&1 name — …/folder" where the name alone does not tell the entry: the
// entry's number is its mnemonic; an ampersand of the name or folder stays one.
QString EntryText(int number, const QString& path, QString folder) {
    QString name = ShownFileName(QFileInfo(path).fileName());
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return ToQString(folder.isEmpty() ? Format(dt::kRecentEntry, number, name.toStdString())
                                      : Format(dt::kRecentEntryInFolder, number, name.toStdString(),
                                               folder.toStdString()));
}

// A menu text as it is spoken: without the mnemonic's mark.
QString Spoken(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// An entry of the submenu for a screen reader: a menu item like any other, which also gives
// the entry's folder as its description (the toolkit's menu items have none).
class RecentEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit RecentEntryAccessible(QAction* action) : action_(action) {}

    bool isValid() const override { return action_ && menu(); }
    QObject* object() const override { return action_; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!action_) return {};
        switch (t) {
            case QAccessible::Name: return Spoken(action_->text());
            case QAccessible::Description: return action_->toolTip();
            case QAccessible::Accelerator: {
                const qsizetype mark = action_->text().indexOf(QLatin1Char('&'));
                if (mark < 0 || mark + 1 >= action_->text().size()) return {};
                return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) +
                       action_->text()[mark + 1].toUpper();
            }
            default: return {};
        }
    }

    QRect rect() const override {
        QMenu* m = menu();
        if (!m || !action_) return {};
        return m->actionGeometry(action_).translated(m->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        QMenu* m = menu();
        if (!m || !action_) return s;
        s.invisible = !m->isVisible() || !action_->isVisible();
        s.focused = m->activeAction() == action_;
        s.disabled = !action_->isEnabled();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (action_ && action_->isEnabled() && name == pressAction()) action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* menu() const {
        if (!action_) return nullptr;
        for (QObject* w : action_->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(w)) return m;
        return nullptr;
    }

    QPointer<QAction> action_;
};

QAccessibleInterface* RecentEntryFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QAction") && object && object->property(kEntryProperty).toBool())
        return new RecentEntryAccessible(static_cast<QAction*>(object));
    return nullptr;
}

}  // namespace

RecentFiles::RecentFiles(QMenu* menu, std::function<void(const QString&)> open)
    : QObject(menu), menu_(menu), open_(std::move(open)) {
    static const bool entries = [] {
        QAccessible::installFactory(&RecentEntryFactory);
        return true;
    }();
    (void)entries;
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
    const QStringList folders = TellingFolders(files);
    int number = 0;
    for (const QString& path : files) {
        ++number;
        auto* entry = new QAction(EntryText(number, path, folders[number - 1]), menu_);
        entry->setProperty(kEntryProperty, true);
        menu_->addAction(entry);
        entry->setObjectName(QStringLiteral("menu_%1").arg(IDM_RECENT_FILE_FIRST + number - 1));
        entry->setToolTip(ShownFileName(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        connect(entry, &QAction::triggered, this, [this, path] { open_(path); });
    }
    menu_->menuAction()->setEnabled(!files.isEmpty());
}

}  // namespace kalmir::gui
