#pragma once
// Dialog templates as data: every control of a dialog with its identifier, kind, text,
// position and size in dialog units. Positions are those of the program's layouts: x and y
// of the lower left corner, measured from the lower left corner of the dialog.

#include <cstdint>
#include <span>
#include <string_view>

namespace kalmir {

enum class ControlKind : std::uint8_t {
    Static,       // text; see the Align* flags
    SpinButton,   // numeric field of the task dialogs
    PushButton,
    RadioButton,  // auto radio button
    CheckBox,
    GroupBox,
    Rectangle,    // a filled rectangle, e.g. the halftone separator line
    EntryField,   // one line of text
};

// Control style flags.
enum ControlFlag : std::uint32_t {
    CF_NONE = 0,
    CF_GROUP = 1u << 0,       // starts a group
    CF_TABSTOP = 1u << 1,
    CF_DEFAULT = 1u << 2,     // default push button
    CF_HELP = 1u << 3,        // help push button (does not take the focus)
    CF_ALIGN_RIGHT = 1u << 4,
    CF_ALIGN_CENTER = 1u << 5,
    CF_HALFTONE = 1u << 6,    // drawn in the pale colour
    CF_DISABLED = 1u << 7,
    CF_WIDE = 1u << 8,        // the wider spin buttons of fields 100 and 140
    CF_FAST_SPIN = 1u << 9,   // spin button that speeds up while an arrow is held
    CF_MARGIN = 1u << 10,     // entry field drawn with a border around its text
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::string_view text;  // "~" marks the mnemonic; empty for spin buttons and labels
                            // whose text comes from the string table (label 800 + n)
    int x, y, cx, cy;
    std::uint32_t flags;
};

struct DialogTemplate {
    int id;                  // 11000 ... 20000
    std::string_view title;  // frame title, e.g. "ZELKO Configuration"
    int x, y, cx, cy;        // dialog units; the task dialogs 11000 to 17000 have size 0 x 0,
                             // their task window sizes them
    bool border;             // dialog border (fixed size)
    std::span<const ControlTemplate> controls;  // in tab order
};

struct DialogExtent {
    int cx = 0;
    int cy = 0;
};

// The smallest size, from the dialog's origin, that holds every control of `dlg`: what a task
// window needs to show its dialog whole.
DialogExtent ControlsExtent(const DialogTemplate& dlg);

// The control `id` of `dlg`, or nullptr.
const ControlTemplate* FindControl(const DialogTemplate& dlg, int id);

// The template with identifier `id` (11000 to 17000, 18000, 19000, 20000), or nullptr.
const DialogTemplate* FindDialogTemplate(int id);

// Every template, in identifier order.
std::span<const DialogTemplate* const> DialogTemplates();

}  // namespace kalmir
