// Dialog 11000, Major Node Activation: the control-notification table of its fields, the
// session manager question and the configuration change between node types with and
// without subarea support.

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <iterator>

#include "config_texts.h"
#include "estimate.h"
#include "field_rules.h"
#include "main_window.h"
#include "menu_ids.h"
#include "menus.h"
#include "program.h"
#include "qt_text.h"
#include "recalc_plan.h"
#include "task_dialogs.h"
#include "task_window.h"

namespace kalmir::gui {
namespace {

constexpr int kYes = 11015, kNo = 11025;
constexpr int kSessionManagerField = 125, kACBField = 126, kACBLabel = 926;
constexpr int kTraceTableSize = 2, kIOBUF = 3, kCommSubareas = 22, kMaxSubarea = 47, kSwitchedNodes = 66,
              kMPC = 120;
constexpr int kDynamicLUs = 81;
constexpr int kSNAPUs = 514, kSNAPUsPanel = 11035;

// The fields whose default is 1 with subarea support and 0 without.
constexpr int kSubareaDefaultFields[] = {5, 6, 11, 12, 13, 22};

bool IsSubareaDefaultField(int n) {
    return std::find(std::begin(kSubareaDefaultFields), std::end(kSubareaDefaultFields), n) !=
           std::end(kSubareaDefaultFields);
}

}  // namespace

MajNodeDlgProc::MajNodeDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 11000, MAJind) {}

int MajNodeDlgProc::FocusAtOpen() const {
    return kYes;
}

void MajNodeDlgProc::PrepareField(int n) {
    if (IsSubareaDefaultField(n) && !HasSubareaSupport(estimate().config)) F(n).Default = F(n).Value = 0;
}

void MajNodeDlgProc::AfterFieldsLoaded() {
    Estimate& e = estimate();
    // The dependent fields of a main field that holds 0.
    struct Dependants {
        int main;
        std::array<int, 4> fields;  // 0 after the last
    };
    constexpr Dependants dependants[] = {
        {5, {6}}, {14, {15}}, {11, {12, 13}}, {7, {8, 9, 10}}, {kMPC, {123, 124, 121, 122}}};
    for (const Dependants& d : dependants)
        if (F(d.main).Value == 0)
            for (int n : d.fields)
                if (n != 0) EnableInputField(n, false);
    if (!HasSubareaSupport(e.config)) {
        for (int n : {5, 11, 22}) {
            F(n).Default = F(n).Value = 0;
            if (SpinButton* spin = Spin(n)) spin->setCurrentValue(0);
        }
        F(kMPC).Value = F(kMPC).Default;
        if (SpinButton* spin = Spin(kMPC)) spin->setCurrentValue(F(kMPC).Value);
        for (int n : {5, 11, kMPC, 22}) EnableInputField(n, false);
    }
    // A screen reader tabbing onto an answer reads the question with it.
    if (auto* question = qobject_cast<QLabel*>(Label(kSessionManagerField)))
        for (int id : {kYes, kNo})
            if (QWidget* answer = controls_.control(id)) answer->setAccessibleDescription(question->text());
    // The question shows the answer the field holds, without answering it again: the
    // control blocks are counted only after Yes.
    const bool yes = F(kSessionManagerField).Value != 0;
    if (auto* radio = controls_.as<QRadioButton>(yes ? kYes : kNo)) {
        const QSignalBlocker block(radio);
        radio->setChecked(true);
    }
    EnableInputField(kACBField, yes);
}

int MajNodeDlgProc::SpecialHelpPanel(int control) const {
    const std::uint16_t config = estimate().config;
    return control == kSNAPUs && (config == CONFIG_EN || config == CONFIG_MDH) ? kSNAPUsPanel : 0;
}

void MajNodeDlgProc::Control(int id, Notify code) {
    if (id == kYes || id == kNo) {
        SessionManagerAnswer(id == kYes);
        return;
    }
    const int n = id - 500;
    if (ChecksLimitsOnLeaving(n)) {
        Read(n);
        CheckOnLeaving(n, code);
        Calc(n);
        if (n == kMaxSubarea) CommSubareasFollow(code);
        Equation(n);
        return;
    }
    const bool subarea = HasSubareaSupport(estimate().config);
    switch (n) {
        case 5:
        case 11:
        case kMPC:
            if (subarea) {
                GuardedRead(n);
                Check(n, code);
                ApplyDependants(n, code);
                Calc(n);
                Equation(n);
            } else {
                // Without subarea support the field holds 0 (MPC major nodes its default)
                // and its dependants 0.
                if (n != kMPC) F(n).Value = 0;
                for (int related : ZeroedWithoutSubarea(n)) ValidateRange(n, related, 0, 0);
                Calc(n);
            }
            break;
        case 6:
        case 12:
        case 13:
            if (!subarea) break;
            Read(n);
            Check(n, code);
            Calc(n);
            EquationUnlessUpdate(n);
            break;
        case 7:
        case 14:
            GuardedRead(n);
            Check(n, code);
            ApplyDependants(n, code);
            Calc(n);
            Equation(n);
            break;
        case 8:
            GuardedRead(n);
            Check(n, code);
            ApplyDependants(n, code);
            Calc(n);
            EquationUnlessUpdate(n);
            break;
        case 9:
        case 10:
            Read(n);
            ReadLimits(n);
            Check(n, code);
            Calc(n);
            EquationUnlessUpdate(n);
            break;
        case 15:
        case 16:
            Read(n);
            Check(n, code);
            Read(kIOBUF);
            Calc(n);
            if (n == 15)
                EquationUnlessUpdate(n);
            else
                Equation(n);
            break;
        case 17:
        case 19: {
            const std::int32_t old = GuardedRead(n);
            Check(n, code);
            // While the size is typed, its number field opens and closes with the digits; the
            // number is set once the size is entered, by the step from the size before.
            const auto before = CountBefore(n, code, old);
            TraceBufferCoupling(n, before.value_or(old), before.has_value());
            Calc(n);
            Equation(n);
            break;
        }
        case 18:
        case 20:
            ReadUnlessHostdata(n);
            Check(n, code);
            Calc(n);
            if (n == 18)
                EquationUnlessUpdate(n);
            else
                Equation(n);
            break;
        case 22: {
            Read(22);
            Read(kMaxSubarea);
            record& r = F(22);
            r.Max = F(UpperBoundOf(22)->bound).Value;
            if (SpinButton* spin = Spin(22)) spin->overrideLimits(r.Min, r.Max);
            Check(22, code);
            Calc(22);
            Equation(22);
            break;
        }
        case kDependentLUs: {
            ReadUnlessHostdata(n);
            Check(n, code);
            {
                // Defined LUs may not be fewer than the dependent LUs; their default follows.
                // Their value is raised only once the dependent LUs are entered.
                const UpdateScope update(program_);
                record& defined = F(kDefinedLUs);
                defined.Min = F(n).Value;
                defined.Default = DefinedLUsDefault(F(n).Value);
                SpinButton* spin = Spin(kDefinedLUs);
                if (spin) spin->overrideLimits(defined.Min, defined.Max);
                if (Entered(n, code) && defined.Value < defined.Min) SetByProgram(kDefinedLUs, defined.Min);
            }
            Calc(n);
            Equation(n);
            break;
        }
        case 48:
        case kDefinedLUs: {
            const std::int32_t old = GuardedRead(n);
            ActivatedFollowDefined(n, CountBefore(n, code, old));
            if (n == 48 && Entered(n, code)) SessionDlgProc::BoundFollows(program_, kDynamicLUs);
            Check(n, code);
            Calc(n);
            if (n == 48)
                Equation(n);
            else
                EquationUnlessUpdate(n);
            break;
        }
        case kSwitchedNodes:
            Read(n);
            Check(n, code);
            // Without switched nodes there are no switched PUs, dial numbers, group names or
            // path statements. The fields open and close with the digits; their values go to
            // the minimum once the switched nodes are entered.
            for (int d : SwitchedNodeDependants()) {
                if (F(n).Value == 0) {
                    if (SpinButton* spin = Spin(d); spin && Entered(n, code)) spin->setCurrentValue(F(d).Min);
                    EnableInputField(d, false);
                } else {
                    EnableInputField(d, true);
                }
            }
            Calc(n);
            Equation(n);
            break;
        case 68:
        case 69:
        case 70:
            Read(n);
            Check(n, code);
            Read(kSwitchedNodes);
            Calc(n);
            Equation(n);
            break;
        case 121:
            if (!subarea) break;
            [[fallthrough]];
        case 122:
            ReadUnlessHostdata(n);
            Check(n, code);
            ApplyDependants(n, code);
            Calc(n);
            EquationUnlessUpdate(n);
            break;
        case 123:
        case 124:
            Read(n);
            Read(kMPC);
            ReadLimits(n);
            Check(n, code);
            Calc(n);
            EquationUnlessUpdate(n);
            break;
        case 46:
        case 65:
        case 67:
        case kACBField: FieldUpdate(n, code); break;
        default: break;
    }
}

// The Range rules of a main field for its dependants, and the defaults that follow it. The
// limits and the enabling follow the digits as they are typed, so that Tab moves on to a
// field the typed value opens; a dependant's value is pulled into its limits only once the
// main field's entry is finished, with the value entered ("3" on the way to "300" pulls
// nothing).
void MajNodeDlgProc::ApplyDependants(int source, Notify code) {
    const bool entered = Entered(source, code);
    for (const DependentRange& rule : DependantsOf(source)) {
        const Limits limits = RangeOf(estimate(), rule);
        ValidateRange(rule.enabler, rule.related, limits.max, limits.min, entered);
    }
    for (const DependentRange& rule : DependantsOf(source))
        if (rule.defaultFollows) F(rule.related).Default = F(source).Value;
}

// The number of trace buffers follows their size; its value only with `setValue`.
void MajNodeDlgProc::TraceBufferCoupling(int sizeField, std::int32_t oldval, bool setValue) {
    const int n = TraceBufferNumberField(sizeField);
    record& number = F(n);
    SpinButton* spin = Spin(n);
    switch (kalmir::TraceBufferCoupling(oldval, F(sizeField).Value)) {
        case TraceBufferStep::Enable:
            number.Min = kTraceBufferMinimum;
            EnableInputField(n, true);
            if (spin) spin->overrideLimits(number.Min, number.Max);
            if (!setValue) break;
            if (spin)
                spin->setCurrentValue(number.Default);
            else
                number.Value = number.Default;
            break;
        case TraceBufferStep::Zero:
            number.Min = 0;
            if (spin) spin->overrideLimits(number.Min, number.Max);
            if (setValue) SetByProgram(n, 0);
            EnableInputField(n, false);
            break;
        case TraceBufferStep::None:
            // The size was already in the table (a file opened, Set to defaults, Undo
            // changes): the number is open with its limits, whatever closed it before.
            number.Min = kTraceBufferMinimum;
            if (spin) spin->overrideLimits(number.Min, number.Max);
            EnableInputField(n, true);
            break;
    }
}

// Defined PUs and LUs bound the activated ones of the Network Activation window, which may
// not exist yet; lowering the defined count puts the activated one back to the default.
void MajNodeDlgProc::ActivatedFollowDefined(int defined, std::optional<std::int32_t> oldval) {
    const int activated = defined == 48 ? 49 : 51;
    record& a = F(activated);
    a.Max = F(defined).Value;
    TaskDialog* net = program_.dialog(Frame::Network);
    if (SpinButton* spin = net ? net->Spin(activated) : nullptr) spin->overrideLimits(a.Min, a.Max);
    if (!oldval || a.Max >= *oldval) return;
    const std::int32_t reset = ResetWithin(F(defined).Default, a.Min, a.Max);
    if (net) {
        net->SetByProgram(activated, reset);
        return;
    }
    const UpdateScope update(program_);
    const std::int32_t before = a.Value;
    a.Value = reset;
    NetActDlgProc::FollowWithoutWindow(program_, activated, before);
}

// Comm. subareas may not exceed Max subarea number. Once Max subarea number is entered and
// within its own limits (a value below them is corrected first, after the focus has moved),
// a count above it is corrected as any other value out of range.
void MajNodeDlgProc::CommSubareasFollow(Notify code) {
    if (Typing(kMaxSubarea)) return;
    if (code == Notify::KillFocus) {
        Post([this] { CommSubareasFollow(Notify::Change); });
        return;
    }
    const record& bound = F(kMaxSubarea);
    if (bound.Value < bound.Min || bound.Value > bound.Max) return;
    record& r = F(kCommSubareas);
    r.Max = bound.Value;
    if (SpinButton* spin = Spin(kCommSubareas)) spin->overrideLimits(r.Min, r.Max);
    ValidateInputNew(kCommSubareas);
}

// The session manager question: "No" leaves no application control blocks to count.
void MajNodeDlgProc::SessionManagerAnswer(bool yes) {
    if (yes) {
        EnableInputField(kACBField, true);
    } else {
        if (SpinButton* spin = Spin(kACBField)) spin->setCurrentValue(F(kACBField).Min);
        EnableInputField(kACBField, false);
    }
    F(kSessionManagerField).Value = yes ? 1 : 0;
    Calc(kSessionManagerField);
    Equation(kSessionManagerField);
}

void MajNodeDlgProc::EnableMajNodeFields(bool subarea) {
    auto setField = [this](int n, std::int32_t v) {
        F(n).Default = F(n).Value = v;
        if (SpinButton* spin = Spin(n)) spin->setCurrentValue(v);
    };
    if (subarea) {
        for (int n : {5, 11}) {
            EnableInputField(n, true);
            setField(n, 1);
        }
        EnableInputField(kMPC, true);
        EnableInputField(22, true);
        setField(22, 1);
        program_.newconfig = 0;
    } else {
        for (int n : {5, 6, 11, 12, 13}) {
            setField(n, 0);
            EnableInputField(n, false);
        }
        F(kMPC).Value = F(kMPC).Default;
        if (SpinButton* spin = Spin(kMPC)) spin->setCurrentValue(F(kMPC).Value);
        for (int n : {kMPC, 123, 124, 121, 122}) EnableInputField(n, false);
        setField(22, 0);
        EnableInputField(22, false);
        program_.newconfig = 1;
    }
    frame_.Scroll(TaskWindow::Top);
    if (SpinButton* spin = Spin(kTraceTableSize)) spin->setCurrentValue(F(kTraceTableSize).Value);
    // The info line shows the trace table size's equation completed with its figures.
    if (frame_.menus().IsChecked(IDM_EQUATION)) ShowEquation(kTraceTableSize);
    program_.FocusTaskList();
}

}  // namespace kalmir::gui
