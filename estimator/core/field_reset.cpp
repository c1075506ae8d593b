/*
 * Puts values back to defaults or checkpoints, for the whole table or for one window's fields, and
 * passes the number of each field handled to put, changed or not. The functions call no
 * calculation themselves. Oldval is only read, so the checkpoint survives a reset to defaults. An
 * empty put is accepted.
 */
#include "field_reset.h"

#include "node_type.h"

namespace kalmir {
namespace {

void Put(const PutValue& put, int n) {
    if (put) put(n);
}

bool IsSubareaMainField(int n) {
    return n == 5 || n == 11 || n == 22 || n == 120;
}

}  // namespace

void SetDefault(Estimate& e, const PutValue& put) {
    for (int n : MAJind) {
        const FieldDef* f = FindFieldDef(n);
        if (f && f->configDefault) e.fieldlst[static_cast<std::size_t>(n)].Default = ConfigDefault(e.config);
    }
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        r.Value = r.Default;
        Put(put, n);
    }
}

void SwitchConfiguration(Estimate& e, std::uint16_t newConfig, const PutValue& put) {
    // Must come first, because SetDefault derives the configuration defaults from config.
    e.config = newConfig;
    SetDefault(e, put);
}

void UndoChanges(Estimate& e, const PutValue& put) {
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        r.Value = r.Oldval;
        Put(put, n);
    }
}

void SetWindowDefaults(Estimate& e, Frame f, const PutValue& put) {
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        if (!BelongsTo(r, f, e.config)) continue;
        r.Value = r.Default;
        if (f == Frame::Major) {
            if (IsSubareaMainField(n) && LacksSubareaSupport(e.config)) r.Value = 0;
            // Whatever their defaults, these two end at 0 with a range of 0 to 0, and each also
            // clears field 120.
            if (n == 121 || n == 122) {
                e.fieldlst[120].Value = 0;
                r.Value = 0;
                r.Min = 0;
                r.Max = 0;
            }
        }
        Put(put, n);
    }
}

bool UndoWindowChanges(Estimate& e, Frame f, const PutValue& put) {
    bool allDefault = true;
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        if (!BelongsTo(r, f, e.config)) continue;
        r.Value = r.Oldval;
        Put(put, n);
        // With Oldval 7 and Default 5 the result is false; a window to which no field belongs
        // gives true.
        if (r.Value != r.Default) allDefault = false;
    }
    return allDefault;
}

}  // namespace kalmir
