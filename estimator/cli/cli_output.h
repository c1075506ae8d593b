#pragma once
// What kalmir-cli prints for an estimate.

#include <string>
#include <vector>

#include "estimate.h"

namespace kalmir::cli {

std::string TotalsText(const Estimate& e);
std::string TotalsJson(const Estimate& e);

// The used fields of the node type's windows, task by task in window order.
struct FieldRow {
    int field;
    int task;
};
std::vector<FieldRow> WindowFields(std::uint16_t config);

std::string FieldsText(const Estimate& e);
std::string FieldsJson(const Estimate& e);

}  // namespace kalmir::cli
