// The equation line of each field: the format of string n completed with the equation's
// constants and the field's storage, or the note of string n as it stands.

#include <array>
#include <cstddef>

#include "cost_table.h"
#include "estimate.h"
#include "format.h"
#include "string_table.h"

namespace kalmir {
namespace {

// A constant of an equation: a whole number for "%d", a floating-point value for "%1.0f".
// A plain aggregate rather than a variant: the table is constant-initialised, which every
// compiler of the project's builds handles in each of its modes.
struct Constant {
    bool whole;
    int integer;
    double value;
};

struct EquationArgs {
    int n;
    std::size_t count;
    std::array<Constant, 2> constants;

    constexpr EquationArgs(int field) : n(field), count(0), constants{} {}
    constexpr EquationArgs(int field, Constant a) : n(field), count(1), constants{a, Constant{}} {}
    constexpr EquationArgs(int field, Constant a, Constant b) : n(field), count(2), constants{a, b} {}
};

// A whole-number cost, printed with "%d".
consteval Constant I(std::string_view name) {
    return Constant{true, static_cast<int>(Whole(name)), 0.0};
}
// A cost printed with "%1.0f".
consteval Constant D(std::string_view name) {
    return Constant{false, 0, Cost(name)};
}

// Fields whose equation is a format; every other field's string is a note. Field 14 takes
// the per-PU cost of the configuration, supplied below.
constexpr EquationArgs kEquations[] = {
    {2, I("TraceTableFixedK"), I("TraceTableUnitK")},
    {5, I("Tolv")},
    {6, I("IobufPrefix"), I("MaxbfruCopies")},
    {8, I("XcaMajorNode"), I("XcaSupport")},
    {9, D("Q58Adapter")},
    {10, I("Q58Line")},
    {11, I("Ctc")},
    {12, I("CtcBuffer")},
    {13, I("CtcBuffer")},
    {14},
    {15, I("IobufPrefix"), I("MaxbfruCopies")},
    {16, I("NonSnaTerminal"), I("IobufPrefix")},
    {18},
    {20},
    {22, I("CommSubarea")},
    {45, I("DependentLU")},
    {46, I("BfIndependentLU")},
    {47, I("SubareaExtraEntries"), I("SubareaEntry")},
    {48, I("DefinedPU")},
    {49, I("ActivatedResource")},
    {50, I("DefinedLU")},
    {51, I("ActivatedResource")},
    {52, I("ActivatedDependentLU")},
    {53, I("LuLuBfSession")},
    {55, I("QiraLU"), I("IobufPrefix")},
    {56, I("NonQiraLU")},
    {57, D("LU62Appl")},
    {58, I("LU62Session")},
    {59, I("LU62Conversation")},
    {60, I("CiphraSession")},
    {61, I("Compression")},
    {65, I("Line")},
    {67, I("SwitchedPU")},
    {68, I("DialNumber"), I("SwitchedNode")},
    {69, I("GroupName"), I("SwitchedNode")},
    {70, I("PathStatement"), I("SwitchedNode")},
    {71, I("LUWithAppl")},
    {73, I("CrossDomainLUSession")},
    {74, I("CrossNetworkApplSession")},
    {76, I("CrossNetworkGateway")},
    {77, I("SameDomainLU62Session")},
    {78, I("CrossDomainLU62Session")},
    {79, I("CrossNetworkLU62Session")},
    {80, I("IndependentLU")},
    {81, I("DynamicLU")},
    {102, I("RegisteredResource")},
    {103, I("DefinedDestination")},
    {109, I("NetworkNode")},
    {110, I("EndNode")},
    {112, I("CrossDomainApplSession")},
    {115, I("RoutedLUWithAppl")},
    {119, I("CrossNetworkLUSession")},
    {121, I("MpcAddress")},
    {122, I("MpcAddress")},
    {123, I("MpcBuffer")},
    {124, I("MpcBuffer")},
    {142, I("Tg")},
    {143, I("Tg")},
    {144, I("TgDirections"), I("Tg")},
    {146, I("XnodeLUSession")},
    {147, I("XnodeLU62Session")},
    {149, I("XnetLUSession")},
};

const EquationArgs* FindEquation(int n) {
    for (const auto& e : kEquations)
        if (e.n == n) return &e;
    return nullptr;
}

FormatArg ToArg(const Constant& c) {
    if (c.whole) return std::int64_t{c.integer};
    return c.value;
}

}  // namespace

std::string Estimate::EquationLine(int n) const {
    if (n < 0 || n >= kFieldCount) return {};
    const std::string_view text = LoadString(n);
    const EquationArgs* eq = FindEquation(n);
    if (!eq) return std::string(text);

    const double storage = fieldlst[static_cast<std::size_t>(n)].Storage;
    if (n == 14) return Format(text, IsEndNodeType(config) ? Whole("SnaPUEndNode") : Whole("SnaPU"), storage);
    switch (eq->count) {
        case 0: return Format(text, storage);
        case 1: return FormatV(text, {ToArg(eq->constants[0]), storage});
        default: return FormatV(text, {ToArg(eq->constants[0]), ToArg(eq->constants[1]), storage});
    }
}

}  // namespace kalmir
