#pragma once
// Texts of the PDF reports: the title a PDF carries in its metadata when the report has no
// description, and why a PDF could not be made.

#include <array>
#include <string_view>

#include "task_texts.h"

namespace kalmir::pdf_text {

// By report kind 1 (breakdown), 2 (summary), 3 (both).
inline constexpr std::array<std::string_view, 3> kKindTitles = {
    breakdown_text::kTitle,
    "Summary Report",
    "Storage Breakdown and Summary Report",
};

inline constexpr std::string_view kPdfHelp =
    "Write the report as a PDF (needs -o): the same text in a monospaced font, one\n"
    "page per form feed, on A4 or Letter as the locale's paper (LC_PAPER) says";
inline constexpr std::string_view kCannotRender = "%s: cannot be created: the PDF could not be started";
// "FILE: cannot be created: REASON", with one of the reasons below.
inline constexpr std::string_view kCannotCreate = "%s: cannot be created: %s";
inline constexpr std::string_view kNoTextFont =
    "the report font %s is not installed (it comes with the Debian package fonts-dejavu-core)";
inline constexpr std::string_view kNoFontConfiguration = "the font configuration (fontconfig) cannot be read";
// The command line's PDF writer could not be loaded: "FILE: cannot be created: REASON".
inline constexpr std::string_view kNoPdfModule = "%s: cannot be created: the PDF writer cannot be loaded: %s";
inline constexpr std::string_view kPdfNeedsFile = "--pdf: name the PDF file with -o FILE";

}  // namespace kalmir::pdf_text
