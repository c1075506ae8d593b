/*
 * Creates the widgets of a dialog from its template and records them by identifier, so that
 * callers can look them up by number and type. BuildDialog makes two passes: the first creates,
 * places and registers each control, the second ties field labels to their spin buttons. Template
 * coordinates count upwards from the lower edge and are scaled by the font's metrics, so the
 * dialog's size is settled before anything is placed. The text helpers turn the template's
 * mnemonic mark into Qt's, and an accessibility factory lets thin rules be announced as
 * separators.
 */
#include "controls/dialog_builder.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "controls/qt_text.h"
#include "controls/spin_button.h"
#include "string_table.h"

namespace kalmir::gui {
namespace {

constexpr int kFieldLabelBase = 800;
constexpr int kSpinBase = 500;
constexpr int kTaskDialogMargin = 5;  // dialog units beyond the rightmost and topmost control

Qt::Alignment TextAlignment(std::uint32_t flags) {
    Qt::Alignment a = Qt::AlignVCenter;
    if (flags & CF_ALIGN_RIGHT)
        a |= Qt::AlignRight;
    else if (flags & CF_ALIGN_CENTER)
        a |= Qt::AlignHCenter;
    else
        a |= Qt::AlignLeft;
    return a;
}

// Labels 800 to 949 stand for the spin buttons 500 to 649.
bool IsFieldLabel(int id) {
    return id >= kFieldLabelBase && id < kFieldLabelBase + 150;
}

constexpr const char* kSeparatorProperty = "kalmir_separator";

// Labels are QFrames by inheritance, so the property, not the class alone, decides. Returning
// nullptr leaves the object to Qt's other factories.
QAccessibleInterface* SeparatorFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QFrame") && object && object->property(kSeparatorProperty).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    return nullptr;
}

}  // namespace

QWidget* DialogControls::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

// A linear search, since the map is keyed by identifier; 0 therefore cannot serve as the
// identifier of a control looked up this way.
int DialogControls::idOf(const QWidget* w) const {
    for (const auto& [id, control] : controls_)
        if (control == w) return id;
    return 0;
}

SpinButton* DialogControls::spin(int id) const {
    return qobject_cast<SpinButton*>(control(id));
}

QString MnemonicText(std::string_view text) {
    QString out = ToQString(text);
    // Literal ampersands are doubled before the tilde is turned into one; in the other order the
    // mnemonic's own ampersand would be doubled and lost. "~Save & exit" becomes "&Save && exit".
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    out.replace(QLatin1Char('~'), QLatin1Char('&'));
    return out;
}

QLabel* BuddyLabel(std::string_view text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(MnemonicText(text), parent);
    label->setBuddy(buddy);
    QString spoken = ToQString(text);
    spoken.remove(QLatin1Char('~'));
    buddy->setAccessibleName(spoken);
    // The list a combo box opens is named as the box is.
    if (auto* combo = qobject_cast<QComboBox*>(buddy)) combo->view()->setAccessibleName(spoken);
    return label;
}

DialogExtent TemplateSize(const DialogTemplate& t) {
    // Both dimensions must be positive for the template's own size to count. Otherwise controls
    // reaching 200 by 100 units give a dialog of 205 by 105.
    if (t.cx > 0 && t.cy > 0) return {t.cx, t.cy};
    DialogExtent e = ControlsExtent(t);
    return {e.cx + kTaskDialogMargin, e.cy + kTaskDialogMargin};
}

DialogControls BuildDialog(const DialogTemplate& t, QWidget* into, const CharMetrics& m) {
    // The initialiser of a static local runs once, so the factory is installed a single time
    // however many dialogs are built.
    static const bool separators = [] {
        QAccessible::installFactory(&SeparatorFactory);
        return true;
    }();
    (void)separators;
    DialogControls built;
    // Kept in dialog units because turning y over needs the height: in a dialog 100 units high, a
    // control at y 10 that is 8 high has its top at 82.
    const DialogExtent size = TemplateSize(t);
    built.size_ = QSize(m.X(size.cx), m.Y(size.cy));
    QButtonGroup* radios = nullptr;

    for (const ControlTemplate& c : t.controls) {
        QWidget* w = nullptr;
        const QString text = MnemonicText(c.text);
        switch (c.kind) {
            case ControlKind::Static: {
                QString s = ToQString(c.text);
                // Label 848 without a text of its own takes string 248.
                if (s.isEmpty() && IsFieldLabel(c.id))
                    s = ToQString(LoadString(c.id - kFieldLabelBase + 200));
                auto* label = new QLabel(s, into);
                // Otherwise Qt could take a text that looks like markup for rich text.
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(TextAlignment(c.flags));
                label->setObjectName(QStringLiteral("static_%1").arg(c.id));
                w = label;
                break;
            }
            case ControlKind::SpinButton: {
                auto* spin = new SpinButton(c.id, into);
                spin->setAccelerated((c.flags & CF_FAST_SPIN) != 0);
                w = spin;
                break;
            }
            case ControlKind::PushButton: {
                auto* button = new QPushButton(text, into);
                button->setObjectName(QStringLiteral("button_%1").arg(c.id));
                // In a QDialog a push button is auto-default unless told otherwise, and would
                // answer Enter whenever it has the focus.
                button->setAutoDefault(false);
                if (c.flags & CF_DEFAULT) button->setDefault(true);
                // A help button does not take the focus away from the control it explains.
                if (c.flags & CF_HELP) button->setFocusPolicy(Qt::TabFocus);
                w = button;
                break;
            }
            case ControlKind::RadioButton: {
                // All radio buttons share one parent, so it is the button group that keeps
                // separate choices from switching each other off. The button's identifier in the
                // group is its control identifier.
                if (!radios || (c.flags & CF_GROUP)) radios = new QButtonGroup(into);
                auto* radio = new QRadioButton(text, into);
                radio->setObjectName(QStringLiteral("radio_%1").arg(c.id));
                radios->addButton(radio, c.id);
                w = radio;
                break;
            }
            case ControlKind::CheckBox: {
                auto* box = new QCheckBox(text, into);
                box->setObjectName(QStringLiteral("check_%1").arg(c.id));
                w = box;
                break;
            }
            case ControlKind::GroupBox: {
                auto* box = new QGroupBox(text, into);
                box->setObjectName(QStringLiteral("group_%1").arg(c.id));
                w = box;
                break;
            }
            case ControlKind::Rectangle: {
                auto* frame = new QFrame(into);
                // A rule between groups of controls: a screen reader hears a separator, not an
                // empty frame in the middle of the fields.
                if (std::min(c.cx, c.cy) <= 1) frame->setProperty(kSeparatorProperty, true);
                frame->setObjectName(QStringLiteral("rect_%1").arg(c.id));
                // A plain QFrame paints no shape; the rectangle shows only because its background
                // is filled with the Window colour set below.
                frame->setAutoFillBackground(true);
                QPalette p = frame->palette();
                p.setColor(QPalette::Window,
                           p.color((c.flags & CF_HALFTONE) ? QPalette::Mid : QPalette::WindowText));
                frame->setPalette(p);
                w = frame;
                break;
            }
            case ControlKind::EntryField: {
                auto* edit = new QLineEdit(into);
                edit->setObjectName(QStringLiteral("entry_%1").arg(c.id));
                edit->setFrame((c.flags & CF_MARGIN) != 0);
                w = edit;
                break;
            }
        }
        if (c.kind != ControlKind::RadioButton) radios = nullptr;  // a group is a run of radio buttons
        // The template's y is the lower edge measured from the dialog's lower edge.
        QRect r(m.X(c.x), m.Y(size.cy - c.y - c.cy), std::max(1, m.X(c.cx)), std::max(1, m.Y(c.cy)));
        // An entry field's rectangle is its text; the margin lies around it, and the text
        // needs the height of a line.
        if (c.kind == ControlKind::EntryField) {
            // The field grows around its centre. A text rectangle at top 100, 14 pixels high,
            // becomes 20 with the margin; if the size hint asks for 22, the field starts at 106 -
            // 11 = 95.
            const int frame = (c.flags & CF_MARGIN) ? 3 : 0;
            const int height = std::max(r.height() + 2 * frame, w->sizeHint().height());
            r = QRect(r.x() - frame, r.center().y() - height / 2, r.width() + 2 * frame, height);
        }
        w->setGeometry(r);
        if (c.flags & CF_DISABLED) w->setEnabled(false);
        // Later siblings are stacked above earlier ones, so a group box left in place could cover
        // controls created before it and take their clicks.
        if (c.kind == ControlKind::GroupBox) w->lower();
        // Of two controls with the same identifier, the later is the one found here; both remain
        // children of the given widget.
        built.controls_[c.id] = w;
    }

    // Done after all controls exist, because a label may come before its spin button in the
    // template. Label 848 is paired with spin button 548.
    for (auto& [id, w] : built.controls_) {
        if (!IsFieldLabel(id)) continue;
        auto* label = qobject_cast<QLabel*>(w);
        SpinButton* spin = built.spin(id - kFieldLabelBase + kSpinBase);
        if (!label || !spin) continue;
        label->setBuddy(spin);
        spin->setAccessibleName(label->text());
    }
    return built;
}

void ShowFocusMark(QWidget* window) {
    QWidget* w = window->window();
    // Styles look for this attribute on the top-level window. Setting it repaints nothing by
    // itself, hence the update of the control that has the focus.
    w->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focus = w->focusWidget()) focus->update();
}

}  // namespace kalmir::gui
