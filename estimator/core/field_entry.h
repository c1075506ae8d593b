#pragma once
// Finishing an entry: what the rules between fields do when a field of a task window gets a
// value, a keystroke at a time or whole. One function applies them to the estimate (the
// dependants' limits, whether they are available, the values they pull into range, raise or
// reset, the trace-buffer coupling, DIRSIZE's gap and arrows, the session manager question,
// the range checks) and runs the calculations that follow every value it changed. What it
// returns is all a face has to show: the limits, the available fields, the values and the
// range messages, in that order. A face applies them to the fields it shows (a window that
// does not exist has nothing to apply) and runs no rule of its own, so the desktop program,
// kalmir-cli and any later face cannot disagree.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "display.h"
#include "field_table.h"
#include "validation.h"

namespace kalmir {

class Estimate;

// How the value reached the field.
enum class EntryWay : std::uint8_t {
    // A keystroke of the user's typing: the digits so far ("3" on the way to "300"). The
    // limits of the dependants and whether they are available follow the digits; no other
    // field's value moves, and a value above the field's maximum is corrected at once.
    Typing,
    // The user left the field (Tab, Enter, the mouse, another window): the entry is finished.
    Left,
    // An arrow step, an entry of its own.
    ArrowUp,
    ArrowDown,
    // A value entered whole from outside the window (a screen reader): checked at once, even
    // in the fields that otherwise wait for the user to leave them.
    FromOutside,
    // A value put into the field (the window's loading, a command, a file), or the focus
    // coming into the field: a finished value that is not the user's typing.
    Set,
    // The check that waited until the focus had moved on (see EntryChanges::checkAfterLeaving).
    AfterLeaving,
};

struct FieldLimits {
    int field;
    Limits limits;
};

struct FieldEnabled {
    int field;
    bool enabled;
};

// What an entry changed, each field once with the state it ends in, in the order the rules
// first touched it. A face shows the values before it closes fields, so that a field that has
// the focus as it is closed reports leaving it with the value the rules gave it.
struct EntryChanges {
    std::vector<FieldLimits> limits;    // new limits (the value stays as it is)
    std::vector<FieldEnabled> enabled;  // available or not, with its label
    std::vector<FieldValue> values;     // values to show
    // Range messages to show after the changes, in order. Each names a value the check
    // replaced; the estimate already holds the replacement.
    std::vector<RangeCorrection> messages;
    // The range check waits until the focus has moved on (so that the message comes once the
    // user is in the next field): the face then calls FinishEntry with AfterLeaving for the
    // same field. With `holdEntry` the user's entry stays open until then: the value that
    // check sets finishes it, and the rules follow the corrected value.
    bool checkAfterLeaving = false;
    bool holdEntry = false;
    // The field whose equation line follows the entry, -1 for none (DIRSIZE waiting in its
    // gap uncalculated; a field the node type holds at 0; a check after leaving that changed
    // nothing).
    int lineField = -1;
};

// Finishes (or, while typing, follows) an entry of field n. `shown` is the value the field
// shows now (none when it has shown none yet, or for AfterLeaving, which checks the value the
// estimate holds). `typed` lists the fields whose typed entry is still open, each with the
// value it had when the user began typing: field n's own while the user types it (and up to
// the notification that finishes the typing), and a field left below its limits whose entry
// waits for the check after leaving. A value the rules put into such a field finishes its
// entry, and the rules of a lowered count compare with the value before the typing. Fields
// that a capture has just set (`hostdata` 1) keep the capture's value for one entry where the
// windows always did so.
EntryChanges FinishEntry(Estimate& e, int n, EntryWay way, std::optional<std::int32_t> shown = std::nullopt,
                         std::span<const FieldValue> typed = {});

// Before a window shows field n: a node type without subarea support holds the fields whose
// default follows the node type (TOLVs, CTCs, their MAXBFRU fields, Comm. subareas) at 0,
// default and value.
void HoldSubareaDefault(Estimate& e, int n);

// Once a window has shown every field of frame `f` (each shown as a Set entry): the fields a
// node type without subarea support holds (TOLVs, CTCs and Comm. subareas at 0, MPC major
// nodes at its default), then the limits (LimitsOf) and the availability (IsEnabled) of every
// field of the window.
EntryChanges WindowShown(Estimate& e, Frame f);

// The field changes of a switch between a node type with subarea support and one without
// (`subarea`: the new node type has it; `config` already holds it): the subarea-only fields
// opened at 1 (TOLVs, CTCs, Comm. subareas) or closed at 0 (MPC major nodes at its default).
// While the Major Node Activation window shows them (`shown`) each is a Set entry, with the
// rules of its dependants; otherwise the fields alone change, each with its calculations (the
// Set to defaults of the switch brings the dependants within the rules next).
EntryChanges SubareaSupportChanged(Estimate& e, bool subarea, bool shown);

}  // namespace kalmir
