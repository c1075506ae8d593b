/*
 * Turns a message box request in style bits into a Qt message box and returns the identifier of
 * the button that ended it. MessageBox checks the style and hands the request to the current
 * responder, which is the real dialog unless another one is installed; DisplayMsgBox only adds the
 * alarm and the system-modal bit before taking the same path. The button table serves both the
 * check and the dialog, so a style without an entry there is refused. Help requests, from the
 * button or F1, go to one installed callback and leave the box open.
 */
#include "controls/message_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "controls/dialog_builder.h"
#include "gui_texts.h"

namespace kalmir::gui {
namespace {

struct ButtonChoice {
    std::string_view text;
    int result;
    QMessageBox::ButtonRole role;
};

// The order carries meaning: the default-button bits count from the first entry, and the last
// entry is the answer to Escape. An empty list marks a style that is not supported.
std::vector<ButtonChoice> Buttons(std::uint32_t style) {
    using R = QMessageBox::ButtonRole;
    const ButtonChoice ok{gui_text::kButtonOk, MBID_OK, R::AcceptRole};
    const ButtonChoice cancel{gui_text::kButtonCancel, MBID_CANCEL, R::RejectRole};
    const ButtonChoice yes{gui_text::kButtonYes, MBID_YES, R::YesRole};
    const ButtonChoice no{gui_text::kButtonNo, MBID_NO, R::NoRole};
    const ButtonChoice save{gui_text::kButtonSave, MBID_SAVE, R::AcceptRole};
    const ButtonChoice discard{gui_text::kButtonDiscard, MBID_DISCARD, R::DestructiveRole};
    switch (style & MB_BUTTONS) {
        case MB_OK: return {ok};
        case MB_OKCANCEL: return {ok, cancel};
        case MB_YESNO: return {yes, no};
        case MB_YESNOCANCEL: return {yes, no, cancel};
        case MB_SAVEDISCARDCANCEL: return {save, discard, cancel};
        default: return {};
    }
}

constexpr std::uint32_t kKnownBits =
    MB_BUTTONS | MB_ICONS | MB_DEFBUTTONS | MB_SYSTEMMODAL | MB_HELP | MB_MOVEABLE;

// Refused loudly: a box the program asks for must show the buttons it asks for.
void Refuse(std::uint32_t style) {
#ifdef QT_NO_DEBUG
    qWarning("message box style 0x%04x is not implemented; shown with OK", static_cast<unsigned>(style));
#else
    qFatal("message box style 0x%04x is not implemented", static_cast<unsigned>(style));
#endif
}

QMessageBox::Icon Icon(std::uint32_t style) {
    switch (style & MB_ICONS) {
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        case MB_ICONHAND: return QMessageBox::Critical;
        default: return QMessageBox::NoIcon;
    }
}

// Empty until a handler is installed, which is why RequestMessageHelp tests it before the call.
MessageHelp g_help;

// F1 anywhere in a box asks for the box's help, as its Help button does.
class BoxHelpKey : public QObject {
public:
    // Being a child of the box, the filter is deleted together with it.
    BoxHelpKey(int id, QWidget* box) : QObject(box), id_(id), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // F1 with a modifier is passed on like any other key; plain F1 is consumed.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        RequestMessageHelp(id_, box_);
        return true;
    }

private:
    int id_;
    QWidget* box_;
};

class DialogResponder : public MessageResponder {
public:
    int Respond(const MessageRequest& r) override {
        if (r.alarm) QApplication::beep();
        QMessageBox box(Icon(r.style), r.title, r.text, QMessageBox::NoButton, r.owner);
        box.setObjectName(QStringLiteral("message_box"));
        box.setTextFormat(Qt::PlainText);
        if (!r.description.isEmpty()) box.setAccessibleDescription(r.description);
        std::vector<std::pair<QAbstractButton*, int>> results;
        auto buttonList = Buttons(r.style);
        if (buttonList.empty()) buttonList = Buttons(MB_OK);  // a refused style
        for (const ButtonChoice& b : buttonList)
            results.emplace_back(box.addButton(MnemonicText(b.text), b.role), b.result);
        // The bits shifted down are a zero-based index: 0x0100 gives 1, which is No in a Yes and
        // No box. The clamp matters for a refused style shown with OK alone, where 0x0200 would
        // point past the single button. The list is never empty here, so the subtraction cannot
        // wrap.
        const std::size_t defaultButton =
            std::min<std::size_t>((r.style & MB_DEFBUTTONS) >> 8, results.size() - 1);
        box.setDefaultButton(static_cast<QPushButton*>(results[defaultButton].first));
        // Escape answers with the box's way out: Cancel, No, or the only button.
        box.setEscapeButton(results.back().first);
        QAbstractButton* clicked = nullptr;
        if (r.style & MB_HELP) {
            QPushButton* help = box.addButton(MnemonicText(gui_text::kButtonHelp), QMessageBox::HelpRole);
            help->setObjectName(QStringLiteral("button_help"));
            // Reached with Tab like the other buttons, but a click leaves the focus where it is.
            help->setFocusPolicy(Qt::TabFocus);
            // Help leaves the box open: the box's own handling of its buttons, which closes it
            // on any button, gives way to one that asks for help on Help and ends on the others.
            if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
                // A null method matches every slot of the box connected to this signal, so Qt's
                // private handler need not be named. This must come before the connect below,
                // whose context is the box too and which would otherwise be removed with it.
                QObject::disconnect(buttons, SIGNAL(clicked(QAbstractButton*)), &box, nullptr);
                // Locals are captured by reference, which holds because exec() returns before they
                // go out of scope; `help` is copied because its block ends before the box is run.
                QObject::connect(buttons, &QDialogButtonBox::clicked, &box, [&, help](QAbstractButton* b) {
                    if (b == help) {
                        RequestMessageHelp(r.id, &box);
                        return;
                    }
                    clicked = b;
                    // The code passed to done() is not used; the answer travels through `clicked`.
                    box.done(0);
                });
            }
        }
        box.installEventFilter(new BoxHelpKey(r.id, &box));
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        // Still null when the box has no Help button or was closed without a click reaching the
        // handler above; Qt's own record is used then.
        if (!clicked) clicked = box.clickedButton();
        for (auto& [button, result] : results)
            if (clicked == button) return result;
        // With no matching button the answer is the last one, the same as for Escape.
        return results.back().second;
    }
};

DialogResponder g_dialogResponder;
MessageResponder* g_responder = &g_dialogResponder;

}  // namespace

void SetMessageHelp(MessageHelp help) {
    g_help = std::move(help);
}

void RequestMessageHelp(int id, QWidget* box) {
    if (g_help) g_help(id, box);
}

void SetMessageResponder(MessageResponder* responder) {
    // Only the pointer is kept, so an installed responder must live until it is replaced.
    g_responder = responder ? responder : &g_dialogResponder;
}

bool MessageStyleSupported(std::uint32_t style) {
    if (style & ~kKnownBits) return false;
    const std::size_t buttons = Buttons(style).size();
    // The default button must exist: MB_OKCANCEL with MB_DEFBUTTON3 gives index 2 for two buttons
    // and is refused.
    return buttons > 0 && ((style & MB_DEFBUTTONS) >> 8) < buttons;
}

// The first parameter is ignored; the box belongs to `owner`.
int DisplayMsgBox(QWidget* /*parent*/, QWidget* owner, const QString& text, const QString& title, int id,
                  std::uint32_t style) {
    return MessageBox(owner, text, title, id, style | MB_SYSTEMMODAL, true);
}

int MessageBox(QWidget* owner, const QString& text, const QString& title, int id, std::uint32_t style,
               bool alarm, const QString& description) {
    // Checked ahead of the responder, so a replaced responder does not get round the refusal. In a
    // release build the style is then passed on unchanged.
    if (!MessageStyleSupported(style)) Refuse(style);
    return g_responder->Respond({text, title, id, style, alarm, owner, description});
}

}  // namespace kalmir::gui
