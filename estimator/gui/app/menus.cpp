/*
 * Builds one main window's menu bar and accelerators from their tables. Template entries are read
 * in order: one of depth 0 opens a pull-down, and the entries after it go into that pull-down
 * until the next one. Menu items and accelerator keys are separate actions that pass their
 * identifiers to the same command callback. The other methods look items up in the maps the
 * constructor filled; for an unknown identifier they do nothing or answer null or false.
 */
#include "app/menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "app/menu_accessibility.h"
#include "controls/dialog_builder.h"
#include "controls/qt_text.h"

namespace kalmir::gui {

QKeySequence AccelKey(const AccelEntry& entry) {
    // Only the first key combination of the text is used for a keypad entry. An empty sequence has
    // no seq[0], so it goes back as it is.
    const QKeySequence seq = QKeySequence::fromString(ToQString(entry.key), QKeySequence::PortableText);
    if (!entry.keypad || seq.isEmpty()) return seq;
    return QKeySequence(QKeyCombination(seq[0].keyboardModifiers() | Qt::KeypadModifier, seq[0].key()));
}

MenuSet::MenuSet(QMainWindow* window, int menuId, int accelId, Command command) : QObject(window) {
    QMenuBar* bar = window->menuBar();
    QMenu* pull = nullptr;
    if (const MenuTemplate* menu = FindMenuTemplate(menuId)) {
        for (const MenuEntry& e : menu->entries) {
            if (e.depth == 0) {
                pull = bar->addMenu(MnemonicText(e.text));
                pull->setObjectName(QStringLiteral("menu_%1").arg(e.id));
                pull->menuAction()->setObjectName(QStringLiteral("pull_%1").arg(e.id));
                // The pull-down counts as an item too, so Enable with its identifier greys the
                // whole menu.
                items_[e.id] = pull->menuAction();
                continue;
            }
            // Entries ahead of the first pull-down have no menu to go into and are dropped.
            if (!pull) continue;
            if (e.id == 0) {
                pull->addSeparator();
                continue;
            }
            if (e.submenu) {
                // Filled by the program; its entries are its own.
                QMenu* sub = pull->addMenu(MnemonicText(e.text));
                sub->setObjectName(QStringLiteral("menu_%1").arg(e.id));
                sub->menuAction()->setObjectName(QStringLiteral("menu_%1").arg(e.id));
                items_[e.id] = sub->menuAction();
                submenus_[e.id] = sub;
                continue;
            }
            auto* action = new QAction(MnemonicText(e.text), window);
            action->setObjectName(QStringLiteral("menu_%1").arg(e.id));
            action->setCheckable(e.checkable);
            pull->addAction(action);
            items_[e.id] = action;
            const int id = e.id;
            connect(action, &QAction::triggered, this, [action, id, command](bool checked) {
                // Asked at each choice, not once here, because Check can make an item checkable
                // later.
                if (action->isCheckable()) {
                    // The command decides about the mark; undo the toolkit's own toggle.
                    const QSignalBlocker block(action);
                    // The signal comes after the toggle: choosing an unmarked item arrives with
                    // checked true, so false is put back before the command runs.
                    action->setChecked(!checked);
                }
                command(id);
            });
        }
    }
    // A toggle tells a screen reader that it has a mark also while the mark is off.
    for (QAction* opener : bar->actions()) {
        QMenu* m = opener->menu();
        if (!m) continue;
        // Looks only at the pull-down's own items, as the template left them; one made checkable
        // later by Check is not seen here.
        const QList<QAction*> actions = m->actions();
        if (std::any_of(actions.begin(), actions.end(), [](const QAction* a) { return a->isCheckable(); }))
            ExposeMenuToggles(m);
    }
    if (const AccelTable* table = FindAccelTable(accelId)) {
        for (const AccelEntry& e : table->entries) {
            auto* action = new QAction(window);
            action->setObjectName(QStringLiteral("accel_%1").arg(e.command));
            action->setShortcut(AccelKey(e));
            action->setShortcutContext(Qt::WindowShortcut);
            // This action is in no menu, so the window must hold it for its key to work. It is not
            // in items_ either: Enable and Check do not reach it.
            window->addAction(action);
            accelKeys_.append(action->shortcut());
            const int id = e.command;
            connect(action, &QAction::triggered, this, [id, command] { command(id); });
        }
    }
}

QMenu* MenuSet::submenu(int id) const {
    auto it = submenus_.find(id);
    return it == submenus_.end() ? nullptr : it->second;
}

QAction* MenuSet::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

bool MenuSet::IsChecked(int id) const {
    QAction* a = item(id);
    return a && a->isChecked();
}

void MenuSet::Check(int id, bool checked) {
    if (QAction* a = item(id)) {
        // Makes any item able to carry a mark, whatever its template says. Setting the mark from
        // here does not emit triggered, so no command runs.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

void MenuSet::Enable(int id, bool enabled) {
    if (QAction* a = item(id)) a->setEnabled(enabled);
}

bool MenuSet::IsEnabled(int id) const {
    QAction* a = item(id);
    return a && a->isEnabled();
}

}  // namespace kalmir::gui
