#pragma once
// What kalmir-cli prints for an estimate.

#include <string>
#include <vector>

#include "estimate.h"
#include "sweep.h"

namespace kalmir::cli {

// `s` filled with blanks on the right / the left to `width` characters.
std::string Pad(std::string_view s, std::size_t width);
std::string PadLeft(std::string_view s, std::size_t width);

std::string TotalsText(const Estimate& e);
std::string TotalsJson(const Estimate& e);

using kalmir::FieldRow;
using kalmir::WindowFields;

std::string FieldsText(const Estimate& e);
std::string FieldsJson(const Estimate& e);

}  // namespace kalmir::cli
