// Dialog 11000, Major Node Activation: the session manager question as an entry of its
// field, what a screen reader hears of the question, the help panel of SNA PUs and the
// window's part of a change between node types with and without subarea support. The rules
// between its fields are the core's (field_entry.h).

#include <QLabel>
#include <QRadioButton>

#include "app/menus.h"
#include "app/program.h"
#include "config_texts.h"
#include "controls/qt_text.h"
#include "estimate.h"
#include "field_ids.h"
#include "menu_ids.h"
#include "tasks/task_dialogs.h"
#include "tasks/task_window.h"

namespace kalmir::gui {
namespace {

constexpr int kYes = 11015, kNo = 11025;
constexpr int kSNAPUsControl = 500 + kSNAPUs, kSNAPUsPanel = 11035;

}  // namespace

MajNodeDlgProc::MajNodeDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 11000, MAJind) {}

int MajNodeDlgProc::FocusAtOpen() const {
    return kYes;
}

void MajNodeDlgProc::AfterFieldsLoaded() {
    // A screen reader tabbing onto an answer reads the question with it.
    if (auto* question = qobject_cast<QLabel*>(Label(kSessionManagerApplications)))
        for (int id : {kYes, kNo})
            if (QWidget* answer = controls_.control(id)) answer->setAccessibleDescription(question->text());
    // The question shows the answer the field holds, without answering it again: the
    // control blocks are counted only after Yes.
    const bool yes = F(kSessionManagerApplications).Value != 0;
    if (auto* radio = controls_.as<QRadioButton>(yes ? kYes : kNo)) {
        const QSignalBlocker block(radio);
        radio->setChecked(true);
    }
}

int MajNodeDlgProc::SpecialHelpPanel(int control) const {
    const NodeType config = estimate().config;
    return control == kSNAPUsControl && (config == NodeType::EndNode || config == NodeType::MigrationDataHost)
               ? kSNAPUsPanel
               : 0;
}

void MajNodeDlgProc::Control(int id, Notify code) {
    // The answers of the session manager question are entries of its field.
    if (id == kYes || id == kNo) {
        Entry(kSessionManagerApplications, EntryWay::Set, id == kYes ? 1 : 0);
        return;
    }
    TaskDialog::Control(id, code);
}

void MajNodeDlgProc::ShowSubareaChange() {
    frame_.Scroll(TaskWindow::Top);
    if (SpinButton* spin = Spin(kTraceTableSize)) spin->setCurrentValue(F(kTraceTableSize).Value);
    // The info line shows the trace table size's equation completed with its figures.
    if (frame_.menus().IsChecked(IDM_EQUATION)) ShowEquation(kTraceTableSize);
}

}  // namespace kalmir::gui
