#pragma once
// Texts of the main window's File > Export PDF... command: its dialog, the file chooser and
// the questions and messages around the written file. The question before a file is replaced
// serves What If's CSV export too.

#include <string_view>

#include "gui_texts.h"

namespace kalmir::export_text {

// Message box identifiers, which the help tables map to panels.
inline constexpr int kIdReplaceFile = 5021;
inline constexpr int kIdExportFailed = 5022;

inline constexpr std::string_view kDialogTitle = "Export PDF";
inline constexpr std::string_view kSelectKind = "Select the type of report to export:";
inline constexpr std::string_view kBreakdown = "Storage ~breakdown (above and below 16MB)";
inline constexpr std::string_view kSummary = "Storage ~summary (list of input fields with values)";
inline constexpr std::string_view kDescription = "Report ~description (optional):";
inline constexpr std::string_view kFileName = "PDF ~file:";
inline constexpr std::string_view kBrowse = "B~rowse...";
inline constexpr std::string_view kExport = "~Export";
inline constexpr std::string_view kCancel = gui_text::kButtonCancel;

inline constexpr std::string_view kChooserTitle = kDialogTitle;
inline constexpr std::string_view kChooserFilter = "PDF files (*.pdf)";
inline constexpr std::string_view kDefaultSuffix = "pdf";

inline constexpr std::string_view kReplaceQuestion = "%s already exists.  Do you want to replace it?";
inline constexpr std::string_view kReplaceTitle = "Replace File";
inline constexpr std::string_view kFailureTitle = "Export PDF Error";

}  // namespace kalmir::export_text
