#pragma once
// The program's numbered string resources: field labels (200 + n), equation formats and
// notes (n), the range messages (180-184), the help start-up messages (186-189) and the
// totals lines (190-193).

#include <string_view>

namespace kalmir {

// Ids of the messages and totals lines.
enum StringId : int {
    IDS_RANGE_TITLE = 180,
    IDS_RANGE_TEXT = 181,
    IDS_RANGE_LIMITS = 182,
    IDS_DIRSIZE_TEXT = 183,
    IDS_DIRSIZE_LIMITS = 184,
    IDS_HELP_PRODUCT = 186,
    IDS_HELP_CANNOT_INITIALIZE = 187,
    IDS_HELP_CREATION_ERROR = 188,
    IDS_HELP_TERMINATED = 189,
    IDS_DEFAULT_TOTALS = 190,
    IDS_TOTALS = 191,
    IDS_TASK_PRIVATE = 192,
    IDS_TASK_COMMON = 193,
};

constexpr int kLabelBase = 200;

// The text of string resource `id`, or an empty view when there is none.
std::string_view LoadString(int id);

// True when string resource `id` exists.
bool HasString(int id);

}  // namespace kalmir
