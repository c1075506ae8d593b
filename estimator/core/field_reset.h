#pragma once
// The commands that replace many values at once, on the field table: Set to defaults and
// Undo changes, for every field or for the fields of one task window, and the reset that a
// configuration switch makes. Each field is handed to `put` right after its value changed,
// in field-number order, so that the desktop program can put it into its spin button before
// the next field changes (a field's handler may move the defaults and limits of the fields
// after it). Then every field that follows another (in any window) takes the limits the
// new values give it, and a value outside them goes back within them without a message (a
// count put back never exceeds its new limit); each value moved so is handed over again.
// The table ends the same whether or not the windows exist. The caller runs the
// calculations afterwards.

#include <cstdint>
#include <functional>

#include "estimate.h"

namespace kalmir {

using PutValue = std::function<void(int n)>;

// SetDefault: every field takes the default the field table gives it for the node type (a
// default that a main field or a capture moved goes back to it), exactly as a fresh
// estimate holds them. `Oldval` stays as it was.
void SetDefault(Estimate& e, const PutValue& put = {});

// A switch of configuration: `config` takes the new code, then SetDefault.
void SwitchConfiguration(Estimate& e, NodeType newConfig, const PutValue& put = {});

// Undo changes of the main window: every field takes its `Oldval`.
void UndoChanges(Estimate& e, const PutValue& put = {});

// Set to defaults of one task window: the fields that belong to frame `f` take the field
// table's defaults. In the Major Node Activation window a node without subarea support keeps the
// subarea-only main fields (5, 11, 22, 120) at 0, and the two MPC address fields (121,
// 122) end at 0 with the limits 0 to 0, their main field (120) at 0: each is handed to
// `closed` with those limits before it is put.
void SetWindowDefaults(Estimate& e, Frame f, const PutValue& put = {}, const PutValue& closed = {});

// Undo changes of one task window: the fields that belong to frame `f` take their
// `Oldval`. True when every one of them then equals its default.
bool UndoWindowChanges(Estimate& e, Frame f, const PutValue& put = {});

}  // namespace kalmir
