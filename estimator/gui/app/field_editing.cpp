#include "app/field_editing.h"

#include <QRadioButton>

#include "app/window_registry.h"
#include "estimate.h"
#include "field_ids.h"
#include "node_type.h"
#include "tasks/task_dialog.h"

namespace kalmir::gui {
namespace {

constexpr int kYes = 11015, kNo = 11025;

}  // namespace

void FieldEditing::ApplyEntry(const EntryChanges& c, const TaskDialog* from) {
    auto dialogOf = [this](int n) { return SelectDlg(estimate_.fieldlst[static_cast<std::size_t>(n)]); };
    for (const FieldLimits& l : c.limits)
        if (TaskDialog* d = dialogOf(l.field))
            if (SpinButton* spin = d->Spin(l.field)) spin->overrideLimits(l.limits.min, l.limits.max);
    // The values before the availability: a field that has the focus when it is closed
    // reports leaving it, with the value the rules gave it.
    for (const FieldValue& v : c.values) {
        TaskDialog* d = dialogOf(v.field);
        SpinButton* spin = d ? d->Spin(v.field) : nullptr;
        if (!spin) continue;
        spin->showValue(v.value);
        if (d != from) d->ValueSetByRules(v.field);
    }
    for (const FieldEnabled& f : c.enabled)
        if (TaskDialog* d = dialogOf(f.field)) d->EnableInputField(f.field, f.enabled);
}

std::vector<FieldValue> FieldEditing::TypedEntries() const {
    std::vector<FieldValue> typed;
    for (Frame f : AllTaskFrames())
        if (TaskDialog* d = windows_.dialog(f))
            for (int n : d->fields())
                if (const SpinButton* spin = d->Spin(n))
                    if (const auto from = spin->typedFrom()) typed.push_back({n, *from});
    return typed;
}

TaskDialog* FieldEditing::SelectDlg(const record& r) const {
    return windows_.SelectDlg(r, estimate_.config);
}

void FieldEditing::PutValue(int n, bool limits) {
    // A copy: the spin button reports the new value at once, and its handler may change the
    // table before the value is put.
    const record r = estimate_.fieldlst[static_cast<std::size_t>(n)];
    TaskDialog* d = SelectDlg(r);
    if (!d) return;
    if (n == kSessionManagerApplications) {
        // The answer has no spin button: its radio buttons show it, and choosing one runs
        // the window's own handling of the question.
        if (auto* radio = d->controls().as<QRadioButton>(r.Value == 1 ? kYes : kNo)) radio->click();
        return;
    }
    SpinButton* spin = d->Spin(n);
    if (!spin) return;
    if (limits)
        TaskDialog::SetSpinButton2(spin, r);
    else
        spin->setCurrentValue(r.Value);
}

void FieldEditing::PutAllValues(const std::function<bool(int)>& limits) {
    // Some fields' rules read another field's spin button (Comm. subareas reads Max subarea
    // number): every spin button shows its new value before the first is notified, so that
    // none of them reads, and puts back, a value from before the table was replaced.
    for (int n = 0; n < kFieldCount; ++n) {
        if (n == kSessionManagerApplications) continue;
        const record& r = estimate_.fieldlst[static_cast<std::size_t>(n)];
        if (TaskDialog* d = SelectDlg(r))
            if (SpinButton* spin = d->Spin(n)) spin->showValue(r.Value);
    }
    for (int n = 0; n < kFieldCount; ++n) PutValue(n, limits(n));
}

}  // namespace kalmir::gui
