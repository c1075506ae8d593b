#pragma once
// The edit state the task windows share: what a finished entry changed, shown in every
// window that shows the fields; the values put into the spin buttons by a command; the
// entries being typed; and whether a spin button's notification comes from a value the
// program set rather than from the user.

#include <functional>
#include <utility>
#include <vector>

#include "field_entry.h"

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

class TaskDialog;
class WindowRegistry;

class FieldEditing {
public:
    FieldEditing(Estimate& estimate, WindowRegistry& windows) : estimate_(estimate), windows_(windows) {}

    // While one lives, the notifications of the spin buttons come from values the program
    // sets (the handling of a notification, or what it changes in other fields).
    class ProgramSets {
    public:
        explicit ProgramSets(FieldEditing& editing) : editing_(editing) { ++editing_.depth_; }
        ~ProgramSets() { --editing_.depth_; }
        ProgramSets(const ProgramSets&) = delete;
        ProgramSets& operator=(const ProgramSets&) = delete;

    private:
        FieldEditing& editing_;
    };
    // Whether a notification now comes from a value the program set.
    bool programSets() const { return depth_ > 0; }

    // After a change to a node type without subarea support, the Major Node Activation window
    // opens on its first field that still counts the next time it comes back.
    void SetMajorFocusPending(bool pending) { majorFocusPending_ = pending; }
    bool majorFocusPending() const { return majorFocusPending_; }
    // True once after SetMajorFocusPending(true).
    bool TakeMajorFocusPending() { return std::exchange(majorFocusPending_, false); }

    // Shows what an entry changed in the windows that show the fields (a window that does not
    // exist has nothing to show); `from` is the dialog of the entry, nullptr for a command.
    void ApplyEntry(const EntryChanges& c, const TaskDialog* from);
    // The fields whose typed entry is open in any window, with the value each had when the
    // typing began (for FinishEntry).
    std::vector<FieldValue> TypedEntries() const;
    // The task dialog that shows a field, or nullptr when that window does not exist.
    TaskDialog* SelectDlg(const record& r) const;
    // Puts field n's value into its spin button (for field 125 the answer into its radio
    // buttons); with `limits` its limits first.
    void PutValue(int n, bool limits = false);
    // Puts every value of the table, replaced as a whole (a file opened), into the dialogs
    // that show them; `limits(n)` tells whether field n takes its limits with its value.
    void PutAllValues(const std::function<bool(int)>& limits);

private:
    Estimate& estimate_;
    WindowRegistry& windows_;
    int depth_ = 0;
    bool majorFocusPending_ = false;
};

}  // namespace kalmir::gui
