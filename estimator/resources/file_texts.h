#pragma once
// Texts about the data files: why a user data or host data file cannot be used, why a file
// cannot be written, why host data lines were ignored, and the notices of a node type that
// a file brings. Every "%s" naming a file comes first, so each message names the file.

#include <array>
#include <cstdint>
#include <string_view>

namespace kalmir::file_text {

// Opening and writing.
inline constexpr std::string_view kCannotOpen = "%s: cannot be opened: %s";
inline constexpr std::string_view kReadError = "%s: read error: %s";
inline constexpr std::string_view kCannotCreate = "%s: cannot be created: %s";
inline constexpr std::string_view kWriteError = "%s: cannot be written: %s";
inline constexpr std::string_view kCannotReplace = "%s: cannot be replaced: %s";
inline constexpr std::string_view kNoTemporaryFolder = "%s: no private folder for temporary reports: %s";

// A name that is not a regular file, which is neither read nor replaced; the kind comes
// from kFileKinds.
inline constexpr std::string_view kNotRegularRead = "%s: cannot be read: it is %s, not a regular file";
inline constexpr std::string_view kNotRegularReplace = "%s: cannot be replaced: it is %s, not a regular file";
inline constexpr std::string_view kKindFolder = "a folder";
inline constexpr std::string_view kKindCharacterDevice = "a character device";
inline constexpr std::string_view kKindBlockDevice = "a block device";
inline constexpr std::string_view kKindFifo = "a FIFO (named pipe)";
inline constexpr std::string_view kKindSocket = "a socket";
inline constexpr std::string_view kKindUnknown = "a special file";

// Names that the writer refuses, or cannot finish with, beyond the system's own reasons.
inline constexpr std::string_view kDanglingLink =
    "%s: cannot be written: it is a symbolic link to a file that does not exist";
inline constexpr std::string_view kDescriptorLink =
    "%s: cannot be written: it leads to an open file descriptor under /proc, not to a file in a folder";
inline constexpr std::string_view kTargetChanged =
    "%s: cannot be replaced: another program changed it at the same time; nothing was written";
// An existing file is replaced by a complete new one written beside it first; a folder that
// takes no new file (one the user may not write, a read-only file system) stops that.
inline constexpr std::string_view kNoTemporaryInFolder =
    "%s: cannot be replaced: no temporary file can be created in its folder %s, where the new "
    "contents are written before they take the old file's place: %s";
inline constexpr std::string_view kFolderNotSynced =
    "%s: was written, but its folder could not be flushed to disk: %s";

// The names of the standard streams in messages.
inline constexpr std::string_view kStandardInput = "standard input";
inline constexpr std::string_view kStandardOutput = "standard output";

// A user data file that is refused; nothing in the estimate changes.
inline constexpr std::string_view kUserWrongSize =
    "%s: is not a user data file: it is %lld bytes long, a user data file is exactly 18905 bytes";
inline constexpr std::string_view kUserWrongSignature =
    "%s: is not a user data file: it does not start with \"DATA\"";
inline constexpr std::string_view kUserWrongConfig =
    "%s: is not a user data file: its configuration byte is %d, not a node type from 1 to 5";
inline constexpr std::string_view kUserReversedLimits =
    "%s: field %d has reversed limits: minimum %d above maximum %d";
inline constexpr std::string_view kUserBeyondLimits =
    "%s: field %d has the %s %d, beyond the widest limits %d to %d the program gives it";
inline constexpr std::string_view kUserValue = "value";
inline constexpr std::string_view kUserDefault = "default";
inline constexpr std::string_view kUserOldval = "previous value";
inline constexpr std::string_view kUserMinimum = "minimum";
inline constexpr std::string_view kUserMaximum = "maximum";
inline constexpr std::string_view kUserHostFlag = "%s: field %d has the host data flag %d, not 0 or 1";
inline constexpr std::string_view kUserWrongId =
    "%s: field %d has the spin button identifier %d, the program's is %d";
inline constexpr std::string_view kUserWrongDlg =
    "%s: field %d has the owning dialog %d, the program's is %d";
inline constexpr std::string_view kUserWrongStype =
    "%s: field %d has the storage type %d, the program's is %d";
inline constexpr std::string_view kUserStorageNotFinite =
    "%s: field %d has the storage figure %s, not a finite number";
inline constexpr std::string_view kNotANumber = "NaN";
inline constexpr std::string_view kPlusInfinity = "+infinity";
inline constexpr std::string_view kMinusInfinity = "-infinity";
inline constexpr std::string_view kUserUnterminatedEquation =
    "%s: the equation text of field %d has no terminator within its 90 bytes";

// A host data file that cannot be used; nothing in the estimate changes.
inline constexpr std::string_view kHostIsUserData = "%s: is a user data file, not a host data file";
// By the parser's result code 2 to 5.
inline constexpr std::string_view kHostEmpty =
    "%s: is not a valid host data file: it is empty (a capture begins with an ISTS01I message)";
inline constexpr std::array<std::string_view, 4> kHostWrongHeader = {
    "%s: is not a valid host data file: line 1 is not an ISTS01I message",
    "%s: is not a valid host data file: line 2 is not an IST097I message",
    "%s: is not a valid host data file: line 3 is not an IST350I message",
    "%s: is not a valid host data file: line 4 is not an IST1345I message",
};
inline constexpr std::string_view kHostNoNodeType =
    "%s: names no node type (a data line for entry 99 with ICN, MDH, NN, EN or SUBAREA)";
// kalmir-cli adds the option that supplies the missing node type.
inline constexpr std::string_view kHostNoNodeTypeCli = "; give --config";

// Lines of a host data file that were ignored, by reason (the parser's IgnoredLine order).
inline constexpr std::string_view kHostIgnored = "%s: %lld lines ignored: %s";
inline constexpr std::string_view kHostIgnoredOne = "%s: 1 line ignored: %s";
inline constexpr std::array<std::string_view, 7> kIgnoredReasons = {
    "not an IST1227I data line",
    "a data line without a field number and a value",
    "a token longer than its place allows",
    "a field number outside 0 to 149",
    "a field number the program does not use",
    "a value that ends in a letter after a digit",
    "a number for the yes/no field 125",
};

// Notices of the node type a file brings, by configuration code 1 to 5.
inline constexpr std::array<std::string_view, 5> kUserDataConfigNotice = {
    "The configuration will be End Node ! ",
    "The configuration will be Network Node ! ",
    "The configuration will be Subarea ! ",
    "The configuration will be Interchange Node ! ",
    "The configuration will be Migration Data Host ! ",
};
inline constexpr std::array<std::string_view, 5> kHostDataConfigNotice = {
    "The host data shows your ZELKO is configured as end node.",
    "The host data shows your ZELKO is configured as network node.",
    "The host data shows your ZELKO is configured as subarea node.",
    "The host data shows your ZELKO is configured as Interchange Node.",
    "The host data shows your ZELKO is configured as Migration Data Host.",
};
inline constexpr std::string_view kHostDataConfigNoticeEnd =
    "  All open windows will be closed.  Data in these windows will be lost.";

// The texts of entry 99 that name a node type, by configuration code 1 to 5.
inline constexpr std::array<std::string_view, 5> kHostNodeTypes = {"EN", "NN", "SUBAREA", "ICN", "MDH"};

}  // namespace kalmir::file_text
