/*
 * Replaces Qt's accessible objects for chosen menus, so that their checkable entries appear as
 * check boxes. ExposeMenuToggles marks a menu and its actions with a property and installs a
 * factory; when Qt later asks for an interface, the factory answers for marked objects and leaves
 * the rest to Qt. The menu's interface finds its children by querying the actions, which leads
 * back through the same factory to the entry interfaces. The property is the shared state that
 * ties these steps together.
 */
#include "app/menu_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace kalmir::gui {
namespace {

constexpr const char* kExposedProperty = "kalmir_menu_toggles";

// The text of a menu entry as it is said: without the mnemonic marks ("&&" is an ampersand).
QString Spoken(const QString& text) {
    // "Save &As" becomes "Save As", and "A && B" becomes "A & B".
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // The pre-increment steps onto the second ampersand and adds it, so that it is not
            // read as another mark.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The key that chooses an entry of an open menu: Alt and its mnemonic, as the toolkit's own
// menu items tell it.
QString MnemonicKey(const QString& text) {
    // "Save &As" gives Alt plus A. The bound i + 1 leaves out a last "&", which has no letter
    // after it.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        // Both characters of a doubled ampersand are skipped; otherwise the second would mark the
        // following character as the key.
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + text[i + 1];
    }
    return {};
}

// One entry of an exposed menu: a check box for a toggle, otherwise what the toolkit's own
// items are (a menu item, or a separator).
class MenuEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

    // Either object can be destroyed while a screen reader still holds this interface; the
    // pointers then read as null, and the methods below test for that.
    bool isValid() const override { return action_ && menu_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->window()->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(menu_.data());
    }
    // An entry that opens a submenu has that menu as its single child; other entries have none.
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1 ? QAccessible::queryAccessibleInterface(action_->menu())
                                               : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_ || action_->isSeparator()) return {};
        switch (t) {
            case QAccessible::Name: return Spoken(action_->text());
            case QAccessible::Accelerator:
                if (!action_->shortcut().isEmpty())
                    return action_->shortcut().toString(QKeySequence::NativeText);
                return MnemonicKey(action_->text());
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!action_ || !menu_) return {};
        // actionGeometry is relative to the menu, while accessibility works in screen coordinates,
        // hence the shift by the menu's global origin.
        return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override {
        if (action_ && action_->isSeparator()) return QAccessible::Separator;
        return action_ && action_->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!action_ || !menu_) {
            s.invalid = true;
            return s;
        }
        if (!menu_->isVisible() || !action_->isVisible()) s.invisible = true;
        // The highlighted entry counts as the focused one, because an open menu moves through its
        // actions without giving them widget focus.
        if (menu_->activeAction() == action_) s.focused = true;
        if (menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu_)) s.hotTracked = true;
        if (action_->isSeparator() || !action_->isEnabled()) s.disabled = true;
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The class has two bases, so the cast has to yield the address of the action base; a
        // plain `this` turned into void* would point at the other one.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override {
        // Separators and disabled entries offer no actions, and doAction checks against this same
        // list, so a request for them has no effect.
        if (!action_ || action_->isSeparator() || !action_->isEnabled()) return {};
        if (action_->menu()) return {showMenuAction()};
        // A toggle answers to both names, and doAction triggers the action for either; asking for
        // "toggle" does not set the mark directly.
        if (action_->isCheckable()) return {toggleAction(), pressAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        if (name == showMenuAction())
            menu_->setActiveAction(action_);
        else
            action_->trigger();  // the command decides about the mark
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (!action_ || action_->shortcut().isEmpty() || !actionNames().contains(name)) return {};
        return {action_->shortcut().toString(QKeySequence::NativeText)};
    }

private:
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
};

// An exposed menu: its entries are the ones above; otherwise it is what the toolkit's own
// menus are.
class ExposedMenuAccessible : public QAccessibleWidget {
public:
    explicit ExposedMenuAccessible(QMenu* menu) : QAccessibleWidget(menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(menu()->actions().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAction*> actions = menu()->actions();
        if (index < 0 || index >= actions.size()) return nullptr;
        QAction* action = actions[index];
        // The mark has to be there before the query, since the factory declines an unmarked
        // action.
        action->setProperty(kExposedProperty, true);  // also an entry added after the menu was filled
        return QAccessible::queryAccessibleInterface(action);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        // An interface whose object is not an action casts to null, which is not in the list, so
        // the result is -1 as for a stranger.
        return static_cast<int>(menu()->actions().indexOf(qobject_cast<QAction*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAction* action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        if (!action || action->isSeparator()) return nullptr;
        return child(static_cast<int>(menu()->actions().indexOf(action)));
    }
    QString text(QAccessible::Text t) const override {
        const QString text = QAccessibleWidget::text(t);
        return text.isEmpty() && t == QAccessible::Name ? menu()->windowTitle() : text;
    }
    // The menu bar's item (or the menu's item) that opens this menu.
    QAccessibleInterface* parent() const override {
        // The action that opens this menu belongs to the menu bar or menu that shows it. The
        // parent is that owner's item at the action's index, not the owner itself, so that a
        // reader climbing up passes through the item. A menu without such an owner falls back to
        // its widget parent.
        if (QAction* opener = menu()->menuAction()) {
            for (QObject* o : opener->associatedObjects()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (!qobject_cast<QMenuBar*>(w) && !qobject_cast<QMenu*>(w)) continue;
                const qsizetype index = w->actions().indexOf(opener);
                if (index < 0) continue;
                if (QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(w))
                    return owner->child(static_cast<int>(index));
            }
        }
        return QAccessibleWidget::parent();
    }

private:
    QMenu* menu() const { return static_cast<QMenu*>(object()); }
};

// An action can be added to several widgets; the first marked menu among them is taken as the one
// the entry belongs to.
QMenu* ExposedMenuOf(QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->property(kExposedProperty).toBool())
            return menu;
    return nullptr;
}

// Qt tries the class names of an object from the most derived one upwards, so a class derived from
// QMenu or QAction still arrives here under the base name. Returning null lets Qt go on looking
// for another interface.
QAccessibleInterface* ExposedMenuFactory(const QString& className, QObject* object) {
    if (!object || !object->property(kExposedProperty).toBool()) return nullptr;
    if (className == QLatin1String("QMenu")) return new ExposedMenuAccessible(static_cast<QMenu*>(object));
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        // A marked action that is in no marked menu gets no entry here, because
        // MenuEntryAccessible needs the menu for its position, state and parent.
        if (QMenu* menu = ExposedMenuOf(action)) return new MenuEntryAccessible(action, menu);
    }
    return nullptr;
}

}  // namespace

void ExposeMenuToggles(QMenu* menu) {
    // The initialiser of a local static runs once, so the factory is installed by the first call,
    // however many menus follow.
    static const bool installed = [] {
        QAccessible::installFactory(&ExposedMenuFactory);
        return true;
    }();
    (void)installed;
    // Qt keeps an interface it has handed out for an object, so a mark set after the first query
    // would not replace it.
    menu->setProperty(kExposedProperty, true);
    for (QAction* action : menu->actions()) action->setProperty(kExposedProperty, true);
}

}  // namespace kalmir::gui
