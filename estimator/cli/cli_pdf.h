#pragma once
// PDF reports from the command line. The PDF writer (cairo, fontconfig, HarfBuzz, FriBidi)
// lives in a module of its own, kalmir-cli-pdf.so, loaded only by `report --pdf`: every other
// command starts without those libraries.

#include <cstdint>
#include <string>

#include "file_result.h"

namespace kalmir::cli {

// Writes the report to `path` as a PDF through the module, found beside the executable or
// where it is installed. A module that cannot be loaded is a failure that says why.
FileResult WritePdfReport(const std::string& path, const std::string& text, std::uint16_t kind,
                          const std::string& description);

}  // namespace kalmir::cli
