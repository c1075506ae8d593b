#pragma once
// Texts of the online help that have no numbered string resource: the help library's name,
// the help window and its controls, the Help Error box and the messages on standard error
// that name a help library that cannot be used.

#include <string_view>

namespace kalmir::help_text {

inline constexpr std::string_view kLibraryName = "KALMIR.hlp";
inline constexpr std::string_view kWindowTitle = "Help for KALMIR";

// The box for a panel or item without help.
inline constexpr std::string_view kErrorTitle = "Help Error";
inline constexpr std::string_view kErrorText = "No help panel exists for this item.";

// The help window. Each command has a letter of its own ("~"), which works with Alt.
inline constexpr std::string_view kBack = "~Back";
inline constexpr std::string_view kForward = "~Forward";
inline constexpr std::string_view kIndex = "~Index";
inline constexpr std::string_view kSearch = "~Search";
inline constexpr std::string_view kGeneralHelp = "~General help";
inline constexpr std::string_view kContents = "Getting s~tarted";
inline constexpr std::string_view kKeys = "~Keys";
inline constexpr std::string_view kUsingHelp = "~Using help";
inline constexpr std::string_view kClose = "~Close";
inline constexpr std::string_view kToolBar = "Help commands";
inline constexpr std::string_view kMoreCommands = "More help commands";
inline constexpr std::string_view kPanel = "Help panel";
// The pages beside the panel; the Index and Search commands lead to them.
inline constexpr std::string_view kIndexPage = "Index";
inline constexpr std::string_view kSearchPage = "Search";
inline constexpr std::string_view kSidePages = "Index and search";
inline constexpr std::string_view kIndexFilter = "~Look for:";
inline constexpr std::string_view kIndexList = "Index entries";
inline constexpr std::string_view kSearchFor = "Search ~words:";
inline constexpr std::string_view kSearchButton = "Fi~nd";
inline constexpr std::string_view kSearchResults = "Panels found";
inline constexpr std::string_view kSearchNone = "No panel contains all of these words.";
inline constexpr std::string_view kSearchCount = "%d panels contain all of these words.";
inline constexpr std::string_view kSearchOne = "1 panel contains all of these words.";

// On standard error, so that the user learns which file is missing or damaged; the boxes
// keep the program's own words.
inline constexpr std::string_view kNotFound = "kalmir: help library %s not found; looked in: %s";
inline constexpr std::string_view kNotALibrary = "kalmir: %s: not a help library: %s";
inline constexpr std::string_view kNoResourceFile = "not a resource file";
inline constexpr std::string_view kNoSeal =
    "it does not end in the seal the help build writes (it is cut short, has grown, or is no help library of "
    "this program)";
inline constexpr std::string_view kWrongSize =
    "it is damaged: it is %d bytes long, the help build wrote %d bytes";
inline constexpr std::string_view kWrongChecksum =
    "it is damaged: its checksum does not match the one the help build wrote";
inline constexpr std::string_view kTooLarge = "it is larger than a help library can be (%d bytes)";
inline constexpr std::string_view kUnreadable = "it cannot be read";
inline constexpr std::string_view kNoPanelTable = "it holds no panel table";

}  // namespace kalmir::help_text
