/*
 * Builds a modeless window from a dialog template and shows how an estimate's storage splits up.
 * The constructor lays out the controls and connects OK and Help; Fill then works out the
 * breakdown and writes each figure into its label, finding the control by its id in a fixed table.
 * Nothing is kept between fills, so Fill must be called again whenever the estimate changes.
 */
#include "planning/chart_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "app/program.h"
#include "breakdown.h"
#include "controls/qt_text.h"
#include "estimate.h"

namespace kalmir::gui {
namespace {
constexpr int kOk = 18455;
constexpr int kHelp = 18465;

// The value controls of the window and the figures they show, in the order the window is
// filled.
struct FigureControl {
    // Picks one figure of a split; the same pointer serves the common and the private split.
    int id;
    double StorageSplit::*part;
    // True reads the figure from the common split, false from the private one.
    bool common;
};
constexpr FigureControl kFigureControls[] = {
    {18065, &StorageSplit::aboveDynamic, false},  {18085, &StorageSplit::aboveConstant, false},
    {18175, &StorageSplit::aboveTotal, false},    {18055, &StorageSplit::belowDynamic, false},
    {18075, &StorageSplit::belowConstant, false}, {18185, &StorageSplit::belowTotal, false},
    {18025, &StorageSplit::aboveDynamic, true},   {18045, &StorageSplit::aboveConstant, true},
    {18155, &StorageSplit::aboveTotal, true},     {18015, &StorageSplit::belowDynamic, true},
    {18035, &StorageSplit::belowConstant, true},  {18165, &StorageSplit::belowTotal, true},
    {18485, &StorageSplit::total, true},          {18495, &StorageSplit::total, false},
};
constexpr int kDSDB1Id = 18305, kDSDB2Id = 18315, kTRSDBId = 18435;
}  // namespace

ChartDlgProc::ChartDlgProc(Program& program, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("dialog_%1").arg(kDialogId));
    // The window deletes itself once it is closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    if (const DialogTemplate* t = FindDialogTemplate(kDialogId)) {
        setWindowTitle(ToQString(t->title));
        controls_ = BuildDialog(*t, this, program.metrics());
    }
    // Must come after BuildDialog, which supplies the controls whose size is taken here.
    setFixedSize(controls_.size());
    if (auto* ok = controls_.as<QPushButton>(kOk)) connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Help shows the window's extended help.
    if (auto* help = controls_.as<QPushButton>(kHelp)) {
        connect(help, &QPushButton::clicked, this, [&program] {
            program.help().SetActiveWindow(kDialogId, kHelp);
            program.help().Extended();
        });
    }
}

void ChartDlgProc::closeEvent(QCloseEvent* e) {
    // The base class would call reject(), which does nothing here, and the window would stay open;
    // accept() ends it instead.
    e->accept();
    accept();
}

void ChartDlgProc::Fill(const Estimate& e) {
    auto set = [this](int id, const std::string& text) {
        // An id with no label in the template is passed over, so the other figures are still
        // shown.
        if (auto* label = controls_.as<QLabel>(id)) label->setText(ToQString(text));
    };
    const StorageBreakdown b = BreakdownOf(e);
    for (const FigureControl& f : kFigureControls)
        set(f.id, BreakdownText((f.common ? b.common : b.priv).*f.part));
    set(kDSDB1Id, BlockText(b.dsdbBlocks));
    set(kDSDB2Id, BlockText(b.dsdbBlocks));
    set(kTRSDBId, BlockText(b.trsdbBlocks));
}

}  // namespace kalmir::gui
