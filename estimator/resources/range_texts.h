#pragma once
// Texts of a value given from outside the windows (kalmir-cli --set, a what-if sweep) that the
// estimate uses as 0 whatever it was: a resource the node type does not have, or one whose main
// field is 0. The range corrections themselves have their numbered strings.

#include <string_view>

namespace kalmir::range_text {

// The field's label and the value given, then the node type's name.
inline constexpr std::string_view kNodeTypeZero =
    "The value you entered for %s (%ld) has been changed to 0: a node of type %s has none.";
// The field's label and the value given, then the main field's label.
inline constexpr std::string_view kMainFieldZero =
    "The value you entered for %s (%ld) has been changed to 0 because %s is 0.";

// What a screen reader adds to a range message, whose text tells what was entered: the
// field's label and the value it holds now.
inline constexpr std::string_view kFieldNowHolds = "%s now holds %ld.";

}  // namespace kalmir::range_text
