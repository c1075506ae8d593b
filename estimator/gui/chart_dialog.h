#pragma once
// The Storage Breakdown window (dialog 18000, ChartDlgProc), modeless, owned by the main
// window. It follows every change of the totals while it is open.

#include <QDialog>

#include "dialog_builder.h"

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

class Program;

class ChartDlgProc : public QDialog {
    Q_OBJECT
public:
    ChartDlgProc(Program& program, QWidget* owner);

    void Fill(const Estimate& e);
    const DialogControls& controls() const { return controls_; }

private:
    DialogControls controls_;
};

}  // namespace kalmir::gui
