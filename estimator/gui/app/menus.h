#pragma once
// A window's menu bar and accelerators, built from their resource tables. Items are
// addressed by identifier and named after it (menu_10021). The check marks of the View
// toggles are set by the program only: choosing such an item leaves its mark as it was and
// runs the command, which decides.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <map>

#include "menu_template.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace kalmir::gui {

class MenuSet : public QObject {
    Q_OBJECT
public:
    using Command = std::function<void(int id)>;

    // Builds menu `menuId` into the window's menu bar and adds accelerator table `accelId`
    // (when there is one) to the window. Both send their identifiers to `command`.
    MenuSet(QMainWindow* window, int menuId, int accelId, Command command);

    QAction* item(int id) const;
    // The menu that item `id` opens, for an item of the kind the program fills; nullptr
    // otherwise.
    QMenu* submenu(int id) const;
    bool IsChecked(int id) const;
    void Check(int id, bool checked);
    void Enable(int id, bool enabled);
    bool IsEnabled(int id) const;

    // The keys of the accelerator table, which the window's controls must leave alone.
    const QList<QKeySequence>& accelKeys() const { return accelKeys_; }

private:
    std::map<int, QAction*> items_;
    std::map<int, QMenu*> submenus_;
    QList<QKeySequence> accelKeys_;
};

// The key of an accelerator table entry.
QKeySequence AccelKey(const AccelEntry& entry);

}  // namespace kalmir::gui
