#pragma once
// The Storage Breakdown window (dialog 18000, ChartDlgProc), modeless, owned by the main
// window. It follows every change of the totals while it is open, and hides and comes back
// with the task windows when the main window is minimised and restored.

#include <QDialog>

#include "controls/dialog_builder.h"

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

class Program;

class ChartDlgProc : public QDialog {
    Q_OBJECT
public:
    // The window's dialog template, and its window in the help table.
    static constexpr int kDialogId = 18000;

    ChartDlgProc(Program& program, QWidget* owner);

    void Fill(const Estimate& e);
    const DialogControls& controls() const { return controls_; }

    // Escape (the dialog's cancel command) is ignored: the window answers only OK and Help.
    void reject() override {}

protected:
    // Closing the window from its title bar ends it as OK does.
    void closeEvent(QCloseEvent* e) override;

private:
    DialogControls controls_;
};

}  // namespace kalmir::gui
