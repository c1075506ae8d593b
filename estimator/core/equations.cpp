// The equation line of each field: the format of string n completed with the equation's
// constants and the field's storage, or the note of string n as it stands.

#include <variant>
#include <vector>

#include "estimate.h"
#include "format.h"
#include "string_table.h"

namespace kalmir {
namespace {

// A constant of an equation: an integer for "%d", a floating-point value for "%1.0f".
using Constant = std::variant<int, double>;

struct EquationArgs {
    int n;
    std::vector<Constant> constants;
};

// Fields whose equation is a format; every other field's string is a note. Field 14 takes
// the per-PU cost of the configuration, supplied below.
const EquationArgs kEquations[] = {
    {2, {16, 4}},     {5, {1184}},      {6, {94, 2}},      {8, {3232, 8232}}, {9, {43000.0}},
    {10, {1680}},     {11, {1438}},     {12, {4096}},      {13, {4096}},      {14, {}},
    {15, {94, 2}},    {16, {1172, 94}}, {18, {}},          {20, {}},          {22, {1984}},
    {45, {123}},      {46, {254}},      {47, {1, 4}},      {48, {288}},       {49, {6}},
    {50, {260}},      {51, {6}},        {52, {168}},       {53, {168}},       {55, {3243, 94}},
    {56, {485}},      {57, {56910.0}},  {58, {911}},       {59, {282}},       {60, {80}},
    {61, {88}},       {65, {236}},      {67, {152}},       {68, {37, 4}},     {69, {8, 4}},
    {70, {21, 4}},    {71, {346}},      {73, {346}},       {74, {994}},       {76, {1098}},
    {77, {386}},      {78, {434}},      {79, {706}},       {80, {384}},       {81, {272}},
    {102, {105}},     {103, {105}},     {109, {205}},      {110, {205}},      {112, {762}},
    {115, {910}},     {119, {514}},     {121, {1563}},     {122, {1563}},     {123, {4096}},
    {124, {4096}},    {142, {228}},     {143, {228}},      {144, {2, 228}},   {146, {410}},
    {147, {434}},     {149, {1176}},
};

const EquationArgs* FindEquation(int n) {
    for (const auto& e : kEquations)
        if (e.n == n) return &e;
    return nullptr;
}

FormatArg ToArg(const Constant& c) {
    if (const int* i = std::get_if<int>(&c)) return std::int64_t{*i};
    return std::get<double>(c);
}

}  // namespace

std::string Estimate::EquationLine(int n) const {
    if (n < 0 || n >= kFieldCount) return {};
    const std::string_view text = LoadString(n);
    const EquationArgs* eq = FindEquation(n);
    if (!eq) return std::string(text);

    const double storage = fieldlst[static_cast<std::size_t>(n)].Storage;
    if (n == 14) return Format(text, IsEndNodeType(config) ? 2684 : 2610, storage);
    switch (eq->constants.size()) {
        case 0: return Format(text, storage);
        case 1: return FormatV(text, {ToArg(eq->constants[0]), storage});
        default: return FormatV(text, {ToArg(eq->constants[0]), ToArg(eq->constants[1]), storage});
    }
}

}  // namespace kalmir
