#pragma once
// Turns a dialog template into widgets. Every control becomes a child of the given widget,
// placed in dialog units of that widget's font and named after its identifier
// (spin_548, static_848, button_19075, radio_19015 ...). A field's label (800 + n) takes its
// text from the string table, becomes the buddy of the field's spin button (500 + n) and
// gives the spin button its accessible name.

#include <QSize>
#include <QString>
#include <map>
#include <string_view>

#include "controls/char_metrics.h"
#include "dialog_template.h"

class QLabel;
class QWidget;

namespace kalmir::gui {

class SpinButton;

class DialogControls {
public:
    QWidget* control(int id) const;
    template <typename T>
    T* as(int id) const {
        return qobject_cast<T*>(control(id));
    }
    SpinButton* spin(int id) const;
    // The identifier of control `w`, 0 when it is none of these controls.
    int idOf(const QWidget* w) const;
    const std::map<int, QWidget*>& all() const { return controls_; }
    QSize size() const { return size_; }

private:
    friend DialogControls BuildDialog(const DialogTemplate&, QWidget*, const CharMetrics&);
    std::map<int, QWidget*> controls_;
    QSize size_;
};

// The text of a template entry for the toolkit: "~" marks the mnemonic.
QString MnemonicText(std::string_view text);

// A label of template text `text` for `buddy`, whose mnemonic moves the focus to it; the
// buddy's accessible name is the label's text as a screen reader says it.
QLabel* BuddyLabel(std::string_view text, QWidget* buddy, QWidget* parent);

// The size of a template in dialog units: its own, or for the task dialogs, which the
// task window sizes, the extent of their controls with a margin.
DialogExtent TemplateSize(const DialogTemplate& t);

DialogControls BuildDialog(const DialogTemplate& t, QWidget* into, const CharMetrics& m);

// Shows the focus mark on whatever control of `window` has the focus. The styles draw it on
// radio buttons only after the keyboard has moved the focus, but a window that opens on a
// control must show which one has it. Call it once the window is shown.
void ShowFocusMark(QWidget* window);

}  // namespace kalmir::gui
