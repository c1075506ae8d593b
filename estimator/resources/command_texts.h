#pragma once
// Texts of the menu commands of the desktop program: the questions of Set to defaults, Undo
// changes and the configuration change, the file dialogs, and every question and notice of
// the file commands (Open user data, Save, Save as, Open host data). Where a message is two
// texts "followed by" each other, both parts are kept as they are and joined directly.

#include <array>
#include <string_view>

#include "gui_texts.h"

namespace kalmir::command_text {

// Message box identifiers, which the help tables map to panels.
inline constexpr int kIdNone = 0;
inline constexpr int kIdFileDialogFailed = 5005;
inline constexpr int kIdSaveToHostData = 5007;
inline constexpr int kIdOverwrite = 5009;
inline constexpr int kIdSetDefaults = 5010;
inline constexpr int kIdUndo = 5011;
inline constexpr int kIdChangeConfig = 5013;
// Boxes that came with reading files on Linux: a file that exists but cannot be read, and
// the host data lines that were not used.
inline constexpr int kIdCannotRead = 5025;
inline constexpr int kIdIgnoredLines = 5026;
// Opening a file over values that are not saved.
inline constexpr int kIdUnsavedChanges = 5027;

// File dialogs.
inline constexpr std::string_view kOpenFileTitle = "Open File";
inline constexpr std::string_view kSaveAsTitle = "Save As";
inline constexpr std::string_view kOpenHostDataTitle = "Open Host Data File";
inline constexpr std::string_view kFileDialogOk = gui_text::kButtonOk;
inline constexpr std::string_view kFileDialogFailed = "Unable to open file dialog - return code %ld";
inline constexpr std::string_view kFileDialogFailedTitle = "Warning:  Cannot Open File Dialog";

// Edit > Set to defaults and Undo changes of the main window.
inline constexpr std::string_view kSetDefaults =
    "You have selected to set all the input fields to their default value.";
inline constexpr std::string_view kUndo =
    "You have selected to set all the input fields to their previous value.";
inline constexpr std::string_view kDataLost = "  All unsaved data will be lost.";
inline constexpr std::string_view kSetDefaultsTitle = "Set to Default";
inline constexpr std::string_view kUndoTitle = "Undo Changes";
// The same commands of a task window.
inline constexpr std::string_view kWindowSetDefaults =
    "You have selected to set all the input fields in this window to their default value.";
inline constexpr std::string_view kWindowUndo =
    "You have selected to set all the input fields in this window to their previous value.";

// Configuration.
inline constexpr std::string_view kChangeConfig =
    "You have selected to change how your ZELKO is configured.  All opened windows will be closed.";
inline constexpr std::string_view kChangeConfigEnd =
    " Data will be lost.  To reuse this data, save it before changing configuration.";
inline constexpr std::string_view kChangeConfigTitle = "Change Configuration";
inline constexpr std::string_view kConfigLine = "ZELKO configured as:  %s";

// Open user data.
inline constexpr std::string_view kCreateQuestion =
    "File %s does not exist.  Do you want to create the file?";
inline constexpr std::string_view kCreateTitle = "Open File ";
inline constexpr std::string_view kNotDataFile =
    " Filename: %s is not a data file. The file will not be opened.";
inline constexpr std::string_view kNotDataFileTitle = "File Not Valid";
inline constexpr std::string_view kReadingErrorTitle = "Reading Data Error";
// Before a file opened replaces values that are not saved (the file's name is filled in).
inline constexpr std::string_view kUnsavedChanges =
    "This estimate has changes that are not saved.  Opening %s replaces them.\n\n"
    "Save the changes first, discard them, or cancel the opening?";
inline constexpr std::string_view kUnsavedChangesTitle = "Unsaved Changes";
// The names that a user data file's configuration byte passes on, by code 1 to 5.
inline constexpr std::array<std::string_view, 5> kUserDataConfigName = {
    " End Node", " Network Node", "Subarea", "Interchange Node", "Migration Data Host"};

// Save.
inline constexpr std::string_view kSaveToHostData =
    "You have selected to save data to Host Data file.  The Host Data in this file will be lost.";
inline constexpr std::string_view kSaveToHostDataEnd =
    "  If you need Host Data, you will have to download the file again.";
inline constexpr std::string_view kSaveToHostDataTitle = "Save to Host Data File";
inline constexpr std::string_view kSaveError = "Error detected while in saving the data to the file.";
inline constexpr std::string_view kSaveErrorEnd = "The data in the opened file is NOT complete !! ";
inline constexpr std::string_view kRecordingErrorTitle = "Recording Data Error";

// Save as.
inline constexpr std::string_view kSaveAsToHostData =
    "You have selected to save data to Host Data file. The Host Data in this file will be lost.";
inline constexpr std::string_view kSaveAsToHostDataEnd =
    "If you need Host Data, you have to download the file again!!! ";
inline constexpr std::string_view kOverwrite = "You will overwite the file - %s.";
inline constexpr std::string_view kOverwriteTitle = "Overwrite the file";
inline constexpr std::string_view kSaveAsError = "Error detected while saving the data to the file.";
inline constexpr std::string_view kSaveAsErrorEnd = "The data in the opened file is NOT complete.";

// Open host data.
inline constexpr std::string_view kUseHostData =
    "You have selected to use data from the host.  All open windows will be closed.";
inline constexpr std::string_view kUseHostDataEnd =
    "  The host data will replace the current values in the input fields.  All unsaved data will be lost.";
inline constexpr std::string_view kUseHostDataTitle = "Use Host Data";
inline constexpr std::string_view kEmptyHostFile = " This is an empty file. Please open a host data file.";
inline constexpr std::string_view kEmptyHostFileTitle = "Open Host Data File ";
inline constexpr std::string_view kNotHostDataFile =
    " Filename: %s is not a host data file. The file will not be opened.";
inline constexpr std::string_view kInvalidHostFile = " This file is not a valid host data file.";
inline constexpr std::string_view kHostFileNotValidTitle = "File Not Valid ";
// While a long capture is read.
inline constexpr std::string_view kReadingCapture = "Reading the host data file %s...";
inline constexpr std::string_view kReadingCaptureCancel = gui_text::kButtonCancel;
// After a capture was taken over: the lines that were not used, by reason.
inline constexpr std::string_view kIgnoredLinesTitle = "Host Data Lines Not Used";

}  // namespace kalmir::command_text
