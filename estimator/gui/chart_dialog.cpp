/*
 * Builds a fixed-size, modeless window from a dialog template and writes storage totals into its
 * labels. The constructor only lays out the controls; the figures appear when Fill is called,
 * which can be repeated with each new estimate.
 */
#include "chart_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "breakdown.h"
#include "estimate.h"
#include "program.h"
#include "qt_text.h"

namespace kalmir::gui {
namespace {
constexpr int kBreakdownDialog = 18000;
constexpr int kOk = 18455;
}  // namespace

ChartDlgProc::ChartDlgProc(Program& program, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("dialog_%1").arg(kBreakdownDialog));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    if (const DialogTemplate* t = FindDialogTemplate(kBreakdownDialog)) {
        setWindowTitle(ToQString(t->title));
        controls_ = BuildDialog(*t, this, program.metrics());
    }
    setFixedSize(controls_.size());
    if (auto* ok = controls_.as<QPushButton>(kOk)) connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Closing by the window frame ends in accept(), as the OK button does, where QDialog's own handler
// would reject.
void ChartDlgProc::closeEvent(QCloseEvent* e) {
    e->accept();
    accept();
}

// An identifier without a label is skipped, so this also works when no template was found.
void ChartDlgProc::Fill(const Estimate& e) {
    auto set = [this](int id, const std::string& text) {
        if (auto* label = controls_.as<QLabel>(id)) label->setText(ToQString(text));
    };
    for (const BreakdownFigure& f : BreakdownFigures(e)) set(f.id, BreakdownText(f.kilobytes));
    set(kDSDB1Id, BlockText(e.DSDBtotal));
    set(kDSDB2Id, BlockText(e.DSDBtotal));
    set(kTRSDBId, BlockText(e.TRSDBtotal));
}

}  // namespace kalmir::gui
