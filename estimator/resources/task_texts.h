#pragma once
// Names of the five tasks (the entries of the main window's task list) and the fixed texts
// of the Storage Breakdown window.

#include <array>
#include <string_view>

namespace kalmir {

enum Task : int { TASK_MAJOR = 0, TASK_NETWORK = 1, TASK_SESSION = 2, TASK_DYNAMIC = 3, TASK_APPN = 4 };

inline constexpr std::array<std::string_view, 5> kTaskNames = {
    "Major Node Activation", "Network Activation", "Session Establishment", "Dynamic Definition",
    "APPN Network Setup"};

// Title of a task window: the task's list entry and the node type's display name.
inline constexpr std::string_view kTaskWindowTitle = "KALMIR - %s (%s)";

// Fixed texts of the Storage Breakdown window, by control identifier.
namespace breakdown_text {
inline constexpr std::string_view kTitle = "Storage Breakdown";
inline constexpr std::string_view kVirtualStorage = "Virtual Storage:";    // 18445
inline constexpr std::string_view kCommonStorage = "Common Storage";       // 18095
inline constexpr std::string_view kPrivateStorage = "Private Storage";     // 18145
inline constexpr std::string_view kAbove16 = "Above 16 MB:";               // 18215
inline constexpr std::string_view kBelow16 = "Below 16 MB:";
inline constexpr std::string_view kConstant = "Constant";
inline constexpr std::string_view kDynamic = "Dynamic";
inline constexpr std::string_view kTotal = "Total";
inline constexpr std::string_view kGrandTotal = "TOTAL:";                  // 18475
inline constexpr std::string_view kDasd = "DASD Requirements for Directory Services and Topology Databases:";
inline constexpr std::string_view kDatabaseName = "Database Name";         // 18285
inline constexpr std::string_view kRecfm = "RECFM";                        // 18385
inline constexpr std::string_view kLrecl = "LRECL";                        // 18335
inline constexpr std::string_view kBlksize = "BLKSIZE";                    // 18235
inline constexpr std::string_view kBlocks = "Blocks";                      // 18375
inline constexpr std::array<std::string_view, 3> kDatabases = {"DSDB1", "DSDB2", "TRSDB"};
inline constexpr std::string_view kRecfmValue = "FB";
inline constexpr std::string_view kLreclValue = "1000";
inline constexpr std::string_view kBlksizeValue = "6000";
}  // namespace breakdown_text

}  // namespace kalmir
