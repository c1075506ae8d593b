#pragma once
// The configuration dialog (dialog 19000, ConfigDlgProc): the node type is chosen here at
// start-up. OK does nothing until a node type is picked; Escape does not close it; closing
// it asks whether to leave the program. Help shows the panel of the node type picked, and
// nothing before one is.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "config_texts.h"
#include "controls/dialog_builder.h"
#include "help/help_request.h"

namespace kalmir::gui {

class ConfigDlgProc : public QDialog {
    Q_OBJECT
public:
    // The dialog's template, and its window in the help table.
    static constexpr int kDialogId = 19000;

    // `askExit` answers whether the program should end when the dialog is closed.
    ConfigDlgProc(const CharMetrics& m, std::function<bool()> askExit);

    // The help instance the Help button asks: it shows the panel of the chosen node type.
    void SetHelp(HelpRouter* help) { help_ = help; }

    NodeType config() const { return config_; }
    bool exitChosen() const { return exitChosen_; }
    const DialogControls& controls() const { return controls_; }

    void reject() override {}  // Escape leaves the choice open

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnControl(int id);

    DialogControls controls_;
    std::function<bool()> askExit_;
    HelpRouter* help_ = nullptr;
    NodeType config_ = NodeType::None;
    bool exitChosen_ = false;
};

}  // namespace kalmir::gui
