/*
 * Asks the user a question in a modal message box and returns the answer as an MBID code. Both
 * entry functions pack their arguments into a request for the current responder, a single pointer
 * shared by all callers. By default that is a Qt dialog, which takes its buttons, icon and default
 * button from separate bit groups of the style word.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "dialog_builder.h"
#include "gui_texts.h"

namespace kalmir::gui {
namespace {

struct ButtonChoice {
    std::string_view text;
    int result;
    QMessageBox::ButtonRole role;
};

// Order matters: the last button is also the answer to Escape. The list is never empty, since an
// unlisted style gives OK alone, and the responder relies on that.
std::vector<ButtonChoice> Buttons(std::uint32_t style) {
    using R = QMessageBox::ButtonRole;
    const ButtonChoice ok{gui_text::kButtonOk, MBID_OK, R::AcceptRole};
    const ButtonChoice cancel{gui_text::kButtonCancel, MBID_CANCEL, R::RejectRole};
    const ButtonChoice yes{gui_text::kButtonYes, MBID_YES, R::YesRole};
    const ButtonChoice no{gui_text::kButtonNo, MBID_NO, R::NoRole};
    switch (style & MB_BUTTONS) {
        case MB_OKCANCEL: return {ok, cancel};
        case MB_YESNO: return {yes, no};
        case MB_YESNOCANCEL: return {yes, no, cancel};
        case MB_CANCEL: return {cancel};
        default: return {ok};
    }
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

class DialogResponder : public MessageResponder {
public:
    int Respond(const MessageRequest& r) override {
        if (r.alarm) QApplication::beep();
        QMessageBox box(Icon(r.style), r.title, r.text, QMessageBox::NoButton, r.owner);
        box.setObjectName(QStringLiteral("message_box"));
        // Keeps Qt from reading a text with angle brackets as rich text.
        box.setTextFormat(Qt::PlainText);
        std::vector<std::pair<QAbstractButton*, int>> results;
        const auto buttonList = Buttons(r.style);
        for (const ButtonChoice& b : buttonList)
            results.emplace_back(box.addButton(MnemonicText(b.text), b.role), b.result);
        // The masked bits shifted down by 8 are a button index, cut to the last button: 0x100
        // gives 1, No in a Yes/No box, and 0x200 there also ends at 1.
        const std::size_t defaultButton =
            std::min<std::size_t>((r.style & MB_DEFBUTTONS) >> 8, results.size() - 1);
        box.setDefaultButton(static_cast<QPushButton*>(results[defaultButton].first));
        // Escape answers with the box's way out: Cancel, No, or the only button.
        box.setEscapeButton(results.back().first);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        for (auto& [button, result] : results)
            if (box.clickedButton() == button) return result;
        // Reached when no listed button was clicked; the answer is then the same as for Escape.
        return results.back().second;
    }
};

DialogResponder g_dialogResponder;
MessageResponder* g_responder = &g_dialogResponder;

}  // namespace

void SetMessageResponder(MessageResponder* responder) {
    // Null brings the built-in dialog back. The pointer is not owned, so a responder must outlive
    // its use here.
    g_responder = responder ? responder : &g_dialogResponder;
}

int DisplayMsgBox(QWidget* /*parent*/, QWidget* owner, const QString& text, const QString& title, int id,
                  std::uint32_t style) {
    return g_responder->Respond({text, title, id, style | MB_SYSTEMMODAL, true, owner});
}

int MessageBox(QWidget* owner, const QString& text, const QString& title, int id, std::uint32_t style,
               bool alarm) {
    return g_responder->Respond({text, title, id, style, alarm, owner});
}

}  // namespace kalmir::gui
