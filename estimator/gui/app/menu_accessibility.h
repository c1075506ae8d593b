#pragma once
// What a screen reader is told about a menu that holds toggles (the View menus): each toggle
// is a check box of the menu, checked or not, so that an item whose mark is off still says that
// it has one; the other items stay menu items and separators. The toolkit's own menu items
// report the mark only while it is set.

class QMenu;

namespace kalmir::gui {

// Gives `menu` and every item it holds now that view. Call it once the menu is filled, before a
// screen reader has asked about it.
void ExposeMenuToggles(QMenu* menu);

}  // namespace kalmir::gui
