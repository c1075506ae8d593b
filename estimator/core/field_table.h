#pragma once
// The table of 150 input fields: the slot layout, the fixed definition of each used field
// and the field lists of the task windows.

#include <array>
#include <cstdint>
#include <span>

#include "config_texts.h"

namespace kalmir {

constexpr int kFieldCount = 150;
constexpr double kNoStorage = -9999.0;
constexpr std::size_t kEquationSize = 90;

// One input field. Field n: label string 200 + n, equation string n, spin button 500 + n.
struct record {
    std::int32_t Value = 0;
    std::int32_t Max = 0;
    std::int32_t Min = 0;
    std::int32_t Default = 0;
    std::int32_t Oldval = 0;
    double Storage = 0.0;     // kilobytes; kNoStorage when there is no figure
    std::uint16_t Stype = 0;  // storage type 0 to 4
    std::uint16_t ID = 0;     // spin button, 500 + n (0 for field 125)
    std::uint16_t Dlg = 0;    // owning dialog 11000 to 17000
    std::uint16_t hostdata = 0;
    std::array<char, kEquationSize> Equation{};
};

// Storage type codes.
enum : std::uint16_t {
    STYPE_NONE = 0,
    STYPE_COMMON = 1,
    STYPE_PRIVATE = 2,
    STYPE_OWN_STEP = 3,
    STYPE_INPUT_ONLY = 4,
};

// Owning dialogs.
enum : std::uint16_t {
    DLG_MAJOR = 11000,
    DLG_NETWORK = 12000,
    DLG_SESSION = 13000,
    DLG_SESSION2 = 14000,
    DLG_DYNAMIC = 15000,
    DLG_APPN = 16000,
    DLG_APPN2 = 17000,
};

// Fixed definition of one used field.
struct FieldDef {
    std::int16_t n;
    std::uint16_t dlg;
    std::int32_t min;
    std::int32_t max;
    std::int32_t def;
    bool configDefault;  // default is 1 for Subarea and Interchange Node, else 0
    std::uint16_t stype;
};

// The 83 used fields in ascending number.
std::span<const FieldDef> FieldDefs();

// The definition of field n, or nullptr for an unused slot or a number outside 0..149.
const FieldDef* FindFieldDef(int n);

inline bool IsUsedField(int n) { return FindFieldDef(n) != nullptr; }

// Default of a field whose default follows the configuration (fields 5, 6, 11, 12, 13, 22).
std::int32_t ConfigDefault(NodeType config);
// The default a fresh estimate of node type `config` gives the field.
inline std::int32_t DefaultOf(const FieldDef& f, NodeType config) {
    return f.configDefault ? ConfigDefault(config) : f.def;
}

// The widest limits the program can ever give field n (dependent limits included).
struct Limits {
    std::int32_t min;
    std::int32_t max;
};
Limits WidestLimits(int n);

// Field lists of the task windows, in walking order.
extern const std::array<std::int16_t, 37> MAJind;
extern const std::array<std::int16_t, 3> NETind;
extern const std::array<std::int16_t, 20> SESSind;
extern const std::array<std::int16_t, 19> SESS2ind;
extern const std::array<std::int16_t, 3> DYNind;
extern const std::array<std::int16_t, 14> APPNind;
extern const std::array<std::int16_t, 6> APPN2ind;

}  // namespace kalmir
