/*
 * Builds a modal dialog from its template and keeps one piece of state, the chosen node type,
 * which the radio buttons write and the OK and Help handlers read when clicked. A choice enables
 * OK, which accepts the dialog. The other way out is closing the window and confirming the exit
 * question.
 */
#include "tasks/config_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "config_texts.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"

namespace kalmir::gui {
namespace {
constexpr int kOk = 19075;
constexpr int kHelp = 19085;
}  // namespace

ConfigDlgProc::ConfigDlgProc(const CharMetrics& m, std::function<bool()> askExit)
    : askExit_(std::move(askExit)) {
    setObjectName(QStringLiteral("dialog_%1").arg(kDialogId));
    const DialogTemplate* t = FindDialogTemplate(kDialogId);
    if (t) {
        setWindowTitle(ToQString(t->title));
        controls_ = BuildDialog(*t, this, m);
    }
    setFixedSize(controls_.size());
    setModal(true);
    // Each code in kNodeTypes needs an entry in the config texts, because the lookup result is
    // used unchecked.
    for (const NodeType code : kNodeTypes) {
        const int id = FindConfigText(code)->radioButton;
        // However the button was chosen: clicked, by the arrow keys, or through a screen
        // reader's toggle action.
        if (auto* radio = controls_.as<QRadioButton>(id))
            connect(radio, &QRadioButton::toggled, this, [this, id](bool on) {
                // Switching buttons also toggles the old one off; reacting to that could put the
                // previous type back.
                if (on) OnControl(id);
            });
    }
    if (auto* ok = controls_.as<QPushButton>(kOk)) {
        ok->setEnabled(false);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (config_ != NodeType::None) accept();
        });
    }
    if (auto* help = controls_.as<QPushButton>(kHelp)) {
        connect(help, &QPushButton::clicked, this, [this] {
            if (const ConfigText* text = FindConfigText(config_); text && help_)
                help_->Panel(text->radioButton);
        });
    }
}

void ConfigDlgProc::OnControl(int id) {
    for (const NodeType code : kNodeTypes)
        if (FindConfigText(code)->radioButton == id) config_ = code;
    if (auto* ok = controls_.as<QPushButton>(kOk)) ok->setEnabled(config_ != NodeType::None);
}

// The event is ignored first, so a declined question, or no askExit_ at all, leaves the dialog
// open.
void ConfigDlgProc::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (askExit_ && askExit_()) {
        exitChosen_ = true;
        // done() is called directly because reject() is overridden to do nothing; exitChosen_ is
        // already set when the dialog ends.
        done(QDialog::Rejected);
    }
}

void ConfigDlgProc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    KeepInsideScreen(this);
    ShowFocusMark(this);  // the dialog opens on the first node type
}

// Escape is consumed before QDialog can turn it into reject(); other keys keep their usual
// handling.
void ConfigDlgProc::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace kalmir::gui
