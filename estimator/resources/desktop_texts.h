#pragma once
// Texts of the desktop program's place on the desktop: the command line of `kalmir`, the
// main window's title with the open file, File > Recent files and the settings file.

#include <string_view>

namespace kalmir::desktop_text {

// The main window's title while a file is open: the program's name, then the file's name.
inline constexpr std::string_view kTitleWithFile = "%s - %s";

// File > Recent files: an entry, its number (its mnemonic) and the file's name, and where
// other entries have the same name, as much of the folder as tells them apart: its last parts
// after an ellipsis, or the whole folder.
inline constexpr std::string_view kRecentEntry = "&%d %s";
inline constexpr std::string_view kRecentEntryInFolder = "&%d %s \u2014 %s";
inline constexpr std::string_view kRecentFolderTail = "\u2026/%s";

// File > Recent files: the box of an entry whose file is gone (box 5015).
inline constexpr int kIdRecentFileGone = 5015;
inline constexpr std::string_view kRecentFileGone =
    "File %s no longer exists.  It is taken off the list of recent files.";
inline constexpr std::string_view kRecentFileGoneTitle = "Recent Files";

// The settings file (recent files, window places) when it cannot be used, on standard error:
// the problem, which names the file, and what the run does instead.
inline constexpr std::string_view kSettingsNotUsed = "kalmir: %s; %s";
inline constexpr std::string_view kSettingsDefaults =
    "the program runs on with its default settings and saves none in this run";
inline constexpr std::string_view kSettingsNotSaved = "the settings of this run are not saved";
inline constexpr std::string_view kSettingsTooLarge =
    "%s: is %d bytes long, more than a settings file of this program can be (%d bytes); it is left as it is";

// `kalmir --help`, on standard output.
inline constexpr std::string_view kUsageHelp =
    "Usage: kalmir [FILE]\n"
    "The storage estimator for ZELKO, with its windows.\n"
    "\n"
    "FILE, a user data file or a host data capture, is opened at start-up; which of the two it\n"
    "is, is told by how it begins. The node type comes from the file, so the configuration\n"
    "question is asked only for a capture that names none. A file that cannot be used is\n"
    "named with the reason, and the program then starts as it does without FILE. A name that\n"
    "does not exist yet is offered for creating: the first Save creates it.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "  --          what follows is the file name, even when it begins with '-'\n"
    "\n"
    "One file at a time: a command line with more than one is refused. The toolkit's own\n"
    "options (-platform, -style and the like) are taken as well. For estimates without a\n"
    "display, use kalmir-cli.\n";

// Usage errors, on standard error, followed by kUsageHint; exit status 2.
inline constexpr std::string_view kUsageError = "kalmir: %s";
inline constexpr std::string_view kUsageHint = "Usage: kalmir [FILE]  (kalmir --help tells more)";
inline constexpr std::string_view kUnknownOption = "unknown option '%s'";
inline constexpr std::string_view kEmptyFileName = "the file name is empty";
inline constexpr std::string_view kSeveralFiles = "one file at a time: %d were given (%s); none was opened";

// The two forms of an estimate that Save as offers.
inline constexpr std::string_view kUserDataFilter = "User data file (*)";
inline constexpr std::string_view kJsonEstimateFilter = "Estimate as JSON text (*.kalmir.json *.json)";
// What Save as adds to a name without an extension when the JSON form is chosen: the file
// type of the desktop's file managers knows it by this ending.
inline constexpr std::string_view kJsonEstimateEnding = ".kalmir.json";

}  // namespace kalmir::desktop_text
