/*
 * Lays out the program's ten dialogs as constant tables and finds dialogs and controls in them by
 * identifier. Small constexpr helpers turn a field number or identifier and a position into a
 * control; the DialogTemplate objects view the control tables through spans, and kTemplates points
 * to those objects. The lookups scan from the start and return pointers into this static data, so
 * nothing is allocated and results for these dialogs stay valid while the program runs. The order
 * of a control table is its tab order, so moving a row changes how the keyboard walks the dialog.
 */
#include <algorithm>
#include <array>

#include "dialog_template.h"
#include "task_texts.h"

namespace kalmir {
namespace {

using K = ControlKind;

// Field n: label 800 + n, whose text the builder takes from string 200 + n.
constexpr ControlTemplate Label(int n, int x, int y, int cx, int cy) {
    // Label(49, ...) becomes control 849, so a field number fixes both the label here and its spin
    // button 549. CF_NONE keeps labels out of the tab order.
    return {800 + n, K::Static, {}, x, y, cx, cy, CF_NONE};
}

// Field n: spin button 500 + n.
constexpr ControlTemplate Spin(int n, int x, int y, std::uint32_t flags = CF_TABSTOP, int cx = 53) {
    // The height is always 15, which is also the row distance in most tables, so rows there touch
    // without overlapping. The flags argument replaces the default instead of adding to it: a
    // caller that passes its own must name CF_TABSTOP again, and one that wants another width must
    // pass flags too.
    return {500 + n, K::SpinButton, {}, x, y, cx, 15, flags};
}

// Takes the complete identifier, where Label takes a field number: Text(925, ...) is what Label
// would build for field 125. An empty text is passed for such controls in the 800 + n range.
constexpr ControlTemplate Text(int id, std::string_view text, int x, int y, int cx, int cy,
                               std::uint32_t flags = CF_NONE) {
    return {id, K::Static, text, x, y, cx, cy, flags};
}

// clang-format off

// ---------------------------------------------------------------------------------------
// 11000 Major Node Activation. Left column x 5 (dependent fields indented to 15), spins at
// 115; right column x 184 (indented 194), spins at 297. Tab order: the session-manager
// question, then the left column top down, then the right column.

constexpr int kMajL = 5, kMajLi = 15, kMajLs = 115;
// Left spins end at 115 + 53 = 168, before this column starts at 184. Its indented labels end at
// 194 + 90 = 284, before the spins at 297, so the indent can grow by at most 13 units at this
// label width.
constexpr int kMajR = 184, kMajRi = 194, kMajRs = 297;

// The question would run 250 units wide, over the top of spin button 626 at x 240; its text
// needs far less.
constexpr ControlTemplate kMajor[] = {
    Text(925, {}, 5, 295, 230, 10),
    {11025, K::RadioButton, "No", 5, 280, 33, 15, CF_GROUP},
    {11015, K::RadioButton, "Yes", 40, 280, 33, 15, CF_NONE},
    Text(926, {}, 85, 281, 110, 10),
    // A new group, so that the arrow keys stay within the two radio buttons.
    Spin(126, 240, 283, CF_GROUP | CF_TABSTOP),
    {999, K::Rectangle, {}, 5, 274, 330, 1, CF_HALFTONE},

    Label(2, kMajL, 259, 90, 10),   Spin(2, kMajLs, 259),
    Label(3, kMajL, 244, 90, 10),   Spin(3, kMajLs, 244),
    Label(22, kMajL, 229, 90, 10),  Spin(22, kMajLs, 229),
    Label(7, kMajL, 214, 90, 10),   Spin(7, kMajLs, 214),
    Label(8, kMajLi, 199, 90, 10),  Spin(8, kMajLs, 199),
    Label(9, kMajLi, 184, 90, 10),  Spin(9, kMajLs, 184),
    Label(10, kMajLi, 169, 90, 10), Spin(10, kMajLs, 169),
    Label(66, kMajL, 154, 90, 10),  Spin(66, kMajLs, 154),
    Label(67, kMajLi, 139, 90, 10), Spin(67, kMajLs, 139),
    Label(68, kMajLi, 124, 90, 10), Spin(68, kMajLs, 124),
    Label(69, kMajLi, 109, 90, 10), Spin(69, kMajLs, 109),
    Label(70, kMajLi, 94, 90, 10),  Spin(70, kMajLs, 94),
    Label(47, kMajL, 79, 95, 10),   Spin(47, kMajLs, 79),
    Label(5, kMajL, 64, 90, 10),    Spin(5, kMajLs, 64),
    Label(6, kMajLi, 49, 90, 10),   Spin(6, kMajLs, 49),
    Label(11, kMajL, 34, 90, 10),   Spin(11, kMajLs, 34),
    Label(12, kMajLi, 19, 90, 10),  Spin(12, kMajLs, 19),
    Label(13, kMajLi, 4, 90, 10),   Spin(13, kMajLs, 4),

    Label(48, kMajR, 259, 90, 10),   Spin(48, kMajRs, 259),
    Label(50, kMajR, 244, 90, 10),   Spin(50, kMajRs, 244),
    Label(65, kMajR, 229, 90, 10),   Spin(65, kMajRs, 229),
    Label(14, kMajR, 214, 90, 10),   Spin(14, kMajRs, 214),
    Label(15, kMajRi, 199, 90, 10),  Spin(15, kMajRs, 199),
    Label(16, kMajR, 184, 90, 10),   Spin(16, kMajRs, 184),
    Label(17, kMajR, 169, 90, 10),   Spin(17, kMajRs, 169),
    Label(18, kMajRi, 154, 90, 10),  Spin(18, kMajRs, 154),
    Label(19, kMajR, 139, 90, 10),   Spin(19, kMajRs, 139),
    Label(20, kMajRi, 124, 90, 10),  Spin(20, kMajRs, 124),
    Label(45, kMajR, 109, 90, 10),   Spin(45, kMajRs, 109),
    Label(46, kMajR, 94, 90, 10),    Spin(46, kMajRs, 94),
    Label(120, kMajR, 79, 90, 10),   Spin(120, kMajRs, 79),
    Label(121, kMajRi, 64, 90, 10),  Spin(121, kMajRs, 64),
    Label(122, kMajRi, 49, 90, 10),  Spin(122, kMajRs, 49),
    Label(123, kMajRi, 34, 90, 10),  Spin(123, kMajRs, 34),
    Label(124, kMajRi, 19, 90, 10),  Spin(124, kMajRs, 19),
};

// ---------------------------------------------------------------------------------------
// 12000 Network Activation. Label 852 would reach under its spin button at 160 units; it
// ends three units before it, like the labels of the other windows.

constexpr std::uint32_t kFirstFast = CF_GROUP | CF_TABSTOP | CF_FAST_SPIN;
// The first spin button of a table takes kFirstFast and the others kFast. With a single CF_GROUP
// at the top, the whole window forms one group; a second kFirstFast further down would split it.
constexpr std::uint32_t kFast = CF_TABSTOP | CF_FAST_SPIN;

// Rows are 17 units apart here. The table ends at 155 + 53 = 208 to the right and at 42 + 15 = 57
// at the top, which is the extent that ControlsExtent reports for it.
constexpr ControlTemplate kNetwork[] = {
    Label(49, 6, 42, 80, 11),  Spin(49, 155, 42, kFirstFast),
    Label(51, 6, 25, 80, 11),  Spin(51, 155, 25, kFast),
    Label(52, 6, 8, 146, 11),  Spin(52, 155, 8, kFast),
};

// ---------------------------------------------------------------------------------------
// 13000 and 14000 Session Establishment: left labels 112 x 11 at x 5, spins at 128; right
// labels 117 x 11 at x 194, spins at 323.

constexpr int kSesL = 5, kSesLs = 128, kSesR = 194, kSesRs = 323;

// Ten rows a column, from y 139 down to 4 in steps of 15. The longer labels, 873 and 878, end at
// 122 and 316, still short of the spin buttons at 128 and 323. The right column continues the
// group that spin button 553 starts.
constexpr ControlTemplate kSession[] = {
    Label(53, kSesL, 139, 112, 11),  Spin(53, kSesLs, 139, kFirstFast),
    Label(54, kSesL, 124, 112, 11),  Spin(54, kSesLs, 124, kFast),
    Label(55, kSesL, 109, 112, 11),  Spin(55, kSesLs, 109, kFast),
    Label(56, kSesL, 94, 112, 11),   Spin(56, kSesLs, 94, kFast),
    Label(57, kSesL, 79, 112, 11),   Spin(57, kSesLs, 79, kFast),
    Label(58, kSesL, 64, 112, 11),   Spin(58, kSesLs, 64, kFast),
    Label(59, kSesL, 49, 112, 11),   Spin(59, kSesLs, 49, kFast),
    Label(71, kSesL, 34, 112, 11),   Spin(71, kSesLs, 34, kFast),
    Label(112, kSesL, 19, 112, 11),  Spin(112, kSesLs, 19, kFast),
    Label(73, kSesL, 4, 117, 11),    Spin(73, kSesLs, 4, kFast),

    Label(74, kSesR, 139, 117, 11),  Spin(74, kSesRs, 139, kFast),
    Label(119, kSesR, 124, 117, 11), Spin(119, kSesRs, 124, kFast),
    Label(76, kSesR, 109, 117, 11),  Spin(76, kSesRs, 109, kFast),
    Label(79, kSesR, 94, 117, 11),   Spin(79, kSesRs, 94, kFast),
    Label(78, kSesR, 79, 122, 11),   Spin(78, kSesRs, 79, kFast),
    Label(77, kSesR, 64, 117, 11),   Spin(77, kSesRs, 64, kFast),
    Label(60, kSesR, 49, 117, 11),   Spin(60, kSesRs, 49, kFast),
    Label(81, kSesR, 34, 117, 11),   Spin(81, kSesRs, 34, kFast),
    Label(80, kSesR, 19, 117, 11),   Spin(80, kSesRs, 19, kFast),
    Label(61, kSesR, 4, 117, 11),    Spin(61, kSesRs, 4, kFast),
};

// Thirteen fields appear in kSession as well, often elsewhere: spin button 580 is at x 323, y 19
// there and at x 128, y 49 here. Control identifiers are therefore unique only within one dialog,
// and a search needs the dialog as well as the number.
constexpr ControlTemplate kSession2[] = {
    Label(115, kSesL, 139, 112, 11), Spin(115, kSesLs, 139, kFirstFast),
    Label(55, kSesL, 124, 112, 11),  Spin(55, kSesLs, 124, kFast),
    Label(56, kSesL, 109, 112, 11),  Spin(56, kSesLs, 109, kFast),
    Label(57, kSesL, 94, 112, 11),   Spin(57, kSesLs, 94, kFast),
    Label(58, kSesL, 79, 112, 11),   Spin(58, kSesLs, 79, kFast),
    Label(59, kSesL, 64, 112, 11),   Spin(59, kSesLs, 64, kFast),
    Label(80, kSesL, 49, 112, 11),   Spin(80, kSesLs, 49, kFast),
    Label(81, kSesL, 34, 112, 11),   Spin(81, kSesLs, 34, kFast),
    Label(60, kSesL, 19, 112, 11),   Spin(60, kSesLs, 19, kFast),
    Label(71, kSesL, 4, 112, 11),    Spin(71, kSesLs, 4, kFast),

    Label(145, kSesR, 139, 117, 11), Spin(145, kSesRs, 139, kFast),
    Label(146, kSesR, 124, 117, 11), Spin(146, kSesRs, 124, kFast),
    Label(148, kSesR, 109, 117, 11), Spin(148, kSesRs, 109, kFast),
    Label(149, kSesR, 94, 117, 11),  Spin(149, kSesRs, 94, kFast),
    Label(76, kSesR, 79, 117, 11),   Spin(76, kSesRs, 79, kFast),
    Label(77, kSesR, 64, 117, 11),   Spin(77, kSesRs, 64, kFast),
    Label(147, kSesR, 49, 117, 11),  Spin(147, kSesRs, 49, kFast),
    Label(79, kSesR, 34, 117, 11),   Spin(79, kSesRs, 34, kFast),
    Label(61, kSesR, 19, 117, 11),   Spin(61, kSesRs, 19, kFast),
};

// ---------------------------------------------------------------------------------------
// 15000 Dynamic Definition.

constexpr ControlTemplate kDynamic[] = {
    Label(62, 5, 41, 160, 10), Spin(62, 173, 41, kFirstFast),
    Label(63, 5, 26, 160, 10), Spin(63, 173, 26, kFast),
    Label(64, 5, 11, 160, 10), Spin(64, 173, 11, kFast),
};

// ---------------------------------------------------------------------------------------
// 16000 APPN Network Setup (Network Node). The left labels would be 152 wide and reach
// under the spin buttons at 152 and 137; they end three units before them, as the right
// labels (212 + 110) do before theirs at 325.

constexpr int kAppnLs = 152, kAppnWs = 137, kAppnR = 212, kAppnRs = 325;
// CF_WIDE does not set the width; the rows that use it also pass 68 to Spin. They start at 137
// instead of 152, so that both kinds end on the same edge: 137 + 68 = 152 + 53 = 205.
constexpr std::uint32_t kWide = CF_TABSTOP | CF_WIDE;

// The spin buttons rely on Spin's default flags or kWide, so no control in this table starts a
// group and none speeds up while an arrow is held.
constexpr ControlTemplate kAppn[] = {
    Label(102, 5, 96, 144, 11), Spin(102, kAppnLs, 96),
    Label(103, 5, 81, 144, 11), Spin(103, kAppnLs, 81),
    Label(104, 5, 66, 144, 11), Spin(104, kAppnLs, 66),
    Label(141, 5, 51, 144, 11), Spin(141, kAppnLs, 51),
    Label(107, 5, 36, 144, 11), Spin(107, kAppnLs, 36),
    Label(100, 5, 21, 129, 11), Spin(100, kAppnWs, 21, kWide, 68),
    Label(140, 5, 6, 110, 11),  Spin(140, kAppnWs, 6, kWide, 68),

    Label(108, kAppnR, 96, 110, 11), Spin(108, kAppnRs, 96),
    Label(109, kAppnR, 81, 110, 11), Spin(109, kAppnRs, 81),
    Label(110, kAppnR, 66, 110, 11), Spin(110, kAppnRs, 66),
    Label(111, kAppnR, 51, 110, 11), Spin(111, kAppnRs, 51),
    Label(142, kAppnR, 36, 110, 11), Spin(142, kAppnRs, 36),
    Label(143, kAppnR, 21, 110, 11), Spin(143, kAppnRs, 21),
    Label(144, kAppnR, 6, 110, 11),  Spin(144, kAppnRs, 6),
};

// 17000 APPN Network Setup (End Node).
constexpr ControlTemplate kAppn2[] = {
    Label(107, 5, 86, 160, 10), Spin(107, 173, 86),
    Label(109, 5, 71, 160, 10), Spin(109, 173, 71),
    Label(110, 5, 56, 160, 10), Spin(110, 173, 56),
    Label(111, 5, 41, 160, 10), Spin(111, 173, 41),
    Label(144, 5, 26, 160, 10), Spin(144, 173, 26),
    Label(108, 5, 11, 160, 10), Spin(108, 173, 11),
};

// ---------------------------------------------------------------------------------------
// 18000 Storage Breakdown, 315 x 220. The value columns (x 96 and 210, 78 wide), their rows
// and the block counts (x 255, 50 wide) are fixed; the heads and row names are placed
// around them. The heads "Below 16 MB:" and the lower "Total" get identifiers of their own
// (18225, 18205) and the fixed texts of the database rows the free ones of their columns,
// so that every control of the window can be addressed.

namespace bt = breakdown_text;
// Values are right-aligned, so figures line up on the right edges 96 + 78 = 174 and 210 + 78 =
// 288. Row names end at 20 + 70 = 90, six units before the first value column.
constexpr int kColCommon = 96, kColPrivate = 210, kValueWidth = 78;
constexpr int kRowName = 20, kRowNameWidth = 70;
constexpr int kColRecfm = 96, kColLrecl = 146, kColBlksize = 196, kColBlocks = 255;
// Rows are 12 units apart for texts 10 high. The top row ends at 46 + 10 = 56, under the heads at
// 58, and the lowest starts at 22, above the buttons, which end at 4 + 15 = 19. A fourth row does
// not fit without moving the others.
constexpr int kDbRow1 = 46, kDbRow2 = 34, kDbRow3 = 22;

// A figure's place with no text in the template. The block counts pass a width of 50 and so end at
// 255 + 50 = 305, the same edge as their head, which carries CF_ALIGN_RIGHT for that reason.
constexpr ControlTemplate Value(int id, int x, int y, int cx = kValueWidth) {
    return {id, K::Static, {}, x, y, cx, 10, CF_ALIGN_RIGHT};
}

// Identifiers follow neither position nor a fixed step: the block counts from top to bottom are
// 18305, 18315 and 18435. Code that fills the figures has to name each identifier and cannot
// compute it from the row. Equal texts, such as the two "Total" names, are told apart by
// identifier alone. OK is the only tab stop.
constexpr ControlTemplate kBreakdown[] = {
    Text(18445, bt::kVirtualStorage, 8, 208, 120, 10),
    Text(18095, bt::kCommonStorage, kColCommon, 196, kValueWidth, 10),
    Text(18145, bt::kPrivateStorage, kColPrivate, 196, kValueWidth, 10),

    Text(18215, bt::kAbove16, 8, 184, 80, 10),
    Text(18105, bt::kConstant, kRowName, 172, kRowNameWidth, 10),
    Value(18045, kColCommon, 172), Value(18085, kColPrivate, 172),
    Text(18125, bt::kDynamic, kRowName, 160, kRowNameWidth, 10),
    Value(18025, kColCommon, 160), Value(18065, kColPrivate, 160),
    Text(18195, bt::kTotal, kRowName, 148, kRowNameWidth, 10),
    Value(18155, kColCommon, 148), Value(18175, kColPrivate, 148),

    Text(18225, bt::kBelow16, 8, 136, 80, 10),
    Text(18115, bt::kConstant, kRowName, 124, kRowNameWidth, 10),
    Value(18035, kColCommon, 124), Value(18075, kColPrivate, 124),
    Text(18135, bt::kDynamic, kRowName, 112, kRowNameWidth, 10),
    Value(18015, kColCommon, 112), Value(18055, kColPrivate, 112),
    Text(18205, bt::kTotal, kRowName, 100, kRowNameWidth, 10),
    Value(18165, kColCommon, 100), Value(18185, kColPrivate, 100),

    Text(18475, bt::kGrandTotal, 8, 85, 80, 10),
    Value(18485, kColCommon, 85), Value(18495, kColPrivate, 85),

    Text(18275, bt::kDasd, 8, 70, 300, 10),
    Text(18285, bt::kDatabaseName, 8, 58, 80, 10),
    Text(18385, bt::kRecfm, kColRecfm, 58, 40, 10),
    Text(18335, bt::kLrecl, kColLrecl, 58, 40, 10),
    Text(18235, bt::kBlksize, kColBlksize, 58, 50, 10),
    Text(18375, bt::kBlocks, kColBlocks, 58, 50, 10, CF_ALIGN_RIGHT),

    Text(18295, bt::kDatabases[0], 8, kDbRow1, 80, 10),
    Text(18395, bt::kRecfmValue, kColRecfm, kDbRow1, 40, 10),
    Text(18345, bt::kLreclValue, kColLrecl, kDbRow1, 40, 10),
    Text(18245, bt::kBlksizeValue, kColBlksize, kDbRow1, 50, 10),
    Value(18305, kColBlocks, kDbRow1, 50),

    Text(18325, bt::kDatabases[1], 8, kDbRow2, 80, 10),
    Text(18405, bt::kRecfmValue, kColRecfm, kDbRow2, 40, 10),
    Text(18355, bt::kLreclValue, kColLrecl, kDbRow2, 40, 10),
    Text(18255, bt::kBlksizeValue, kColBlksize, kDbRow2, 50, 10),
    Value(18315, kColBlocks, kDbRow2, 50),

    Text(18425, bt::kDatabases[2], 8, kDbRow3, 80, 10),
    Text(18415, bt::kRecfmValue, kColRecfm, kDbRow3, 40, 10),
    Text(18365, bt::kLreclValue, kColLrecl, kDbRow3, 40, 10),
    Text(18265, bt::kBlksizeValue, kColBlksize, kDbRow3, 50, 10),
    Value(18435, kColBlocks, kDbRow3, 50),

    {18455, K::PushButton, "~OK", 107, 4, 40, 15, CF_DEFAULT | CF_GROUP | CF_TABSTOP},
    {18465, K::PushButton, "Help", 167, 4, 40, 15, CF_HELP},
};

// ---------------------------------------------------------------------------------------
// 19000 configuration dialog.

constexpr ControlTemplate kConfig[] = {
    Text(19065, "How will this ZELKO be configured?", 21, 97, 196, 11),
    {19045, K::RadioButton, "Interchange Node (ICN)", 36, 80, 120, 15, CF_GROUP | CF_TABSTOP},
    {19055, K::RadioButton, "Migration Data Host (MDH)", 36, 65, 130, 15, CF_NONE},
    {19025, K::RadioButton, "Network Node (NN)", 36, 50, 120, 15, CF_NONE},
    {19015, K::RadioButton, "End Node (EN)", 36, 35, 120, 15, CF_NONE},
    {19035, K::RadioButton, "Subarea", 36, 20, 120, 15, CF_NONE},
    {19075, K::PushButton, "~OK", 33, 4, 33, 15, CF_DEFAULT | CF_GROUP},
    {19085, K::PushButton, "Help", 94, 4, 38, 15, CF_HELP},
};

// ---------------------------------------------------------------------------------------
// 20000 Report Type: which report, where to, the file name and a description. Every control
// but the texts is a tab stop.

constexpr ControlTemplate kReportType[] = {
    Text(20015, "Select the type of report to print:", 29, 135, 153, 12),
    {20025, K::CheckBox, "Storage breakdown (above and below 16MB)", 29, 120, 211, 13, CF_GROUP | CF_TABSTOP},
    {20035, K::CheckBox, "Storage summary (list of input fields with values)", 29, 105, 226, 13, CF_TABSTOP},
    Text(20085, "Print to:", 29, 89, 47, 11),
    {20045, K::CheckBox, "File", 29, 75, 44, 12, CF_TABSTOP},
    Text(20075, "File name:", 77, 75, 51, 12),
    {20065, K::EntryField, {}, 139, 77, 129, 8, CF_MARGIN | CF_TABSTOP},
    {20055, K::CheckBox, "Printer", 29, 60, 84, 13, CF_TABSTOP},
    Text(20135, "Report description (optional):", 27, 45, 140, 11),
    {20125, K::EntryField, {}, 29, 33, 245, 7, CF_MARGIN | CF_TABSTOP},
    {20095, K::PushButton, "~OK", 26, 8, 40, 15, CF_DEFAULT | CF_GROUP | CF_TABSTOP},
    {20115, K::PushButton, "Cancel", 90, 8, 40, 15, CF_TABSTOP},
    {20105, K::PushButton, "Help", 155, 8, 40, 15, CF_HELP | CF_TABSTOP},
};

// clang-format on

// ---------------------------------------------------------------------------------------

constexpr DialogTemplate kMajorDlg{11000, "Major Node Activation", 0, 0, 0, 0, false, kMajor};
// The size 0 x 0 leaves the sizing to the task window. The span takes its length from the array,
// so a control added to a table needs no count changed here.
constexpr DialogTemplate kNetworkDlg{12000, "Network Activation", 0, 0, 0, 0, false, kNetwork};
constexpr DialogTemplate kSessionDlg{13000, "Session Establishment", 0, 0, 0, 0, false, kSession};
// Shares its title with 13000, so only the identifier tells the two dialogs apart.
constexpr DialogTemplate kSession2Dlg{14000, "Session Establishment", 0, 0, 0, 0, false, kSession2};
constexpr DialogTemplate kDynamicDlg{15000, "Dynamic Definition", 0, 0, 0, 0, false, kDynamic};
constexpr DialogTemplate kAppnDlg{16000, "APPN Network Setup (Network Node)", 0, 0, 0, 0, false, kAppn};
constexpr DialogTemplate kAppn2Dlg{17000, "APPN Network Setup (End Node)", 0, 0, 0, 0, false, kAppn2};
// This size is fixed and does not follow the controls. They reach 8 + 300 = 308 across and 208 +
// 10 = 218 up, inside 315 x 220, so a new row at the top needs a larger height here.
constexpr DialogTemplate kBreakdownDlg{18000, bt::kTitle, 48, 24, 315, 220, true, kBreakdown};
// The radio buttons 19015 to 19055 are the radioButton values of kConfigs in config_texts.cpp, and
// their texts repeat its radioText, so both places change together. They are listed in screen
// order, not by configuration code: Interchange Node, code 4, comes first.
constexpr DialogTemplate kConfigDlg{19000, "ZELKO Configuration", 67, 54, 247, 126, true, kConfig};
// Report kinds and destinations are check boxes, so the template itself lets several be chosen at
// once. Help is a tab stop here, unlike in the other two bordered dialogs.
constexpr DialogTemplate kReportTypeDlg{20000, "Report Type", 61, 187, 291, 159, true, kReportType};

// Kept in identifier order, which DialogTemplates promises to its callers. The count has to match
// the list: with a larger count the remaining entries would be null pointers, and
// FindDialogTemplate reads the id through every entry it passes.
constexpr std::array<const DialogTemplate*, 10> kTemplates = {
    &kMajorDlg, &kNetworkDlg, &kSessionDlg,   &kSession2Dlg, &kDynamicDlg,
    &kAppnDlg,  &kAppn2Dlg,   &kBreakdownDlg, &kConfigDlg,   &kReportTypeDlg,
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    // Only an exact identifier matches: 13500 falls between two dialogs and gives nullptr.
    auto it = std::find_if(kTemplates.begin(), kTemplates.end(),
                           [id](const DialogTemplate* t) { return t->id == id; });
    return it == kTemplates.end() ? nullptr : *it;
}

std::span<const DialogTemplate* const> DialogTemplates() {
    // The span refers to the static array itself, so callers may keep it and the pointers in it.
    return kTemplates;
}

// Since x and y give a control's lower left corner, x + cx is its right edge and y + cy its top
// edge. The space left of and below the controls is counted in, but no margin is added on the
// other two sides. A dialog without controls gives 0 x 0.
DialogExtent ControlsExtent(const DialogTemplate& dlg) {
    DialogExtent e;
    for (const ControlTemplate& c : dlg.controls) {
        // The two maxima are independent and may come from different controls. In dialog 11000 the
        // right-hand spin buttons give the width, 297 + 53 = 350, and the question text gives the
        // height, 295 + 10 = 305.
        e.cx = std::max(e.cx, c.x + c.cx);
        e.cy = std::max(e.cy, c.y + c.cy);
    }
    return e;
}

// Searches this dialog only: 553 is found in 13000 but gives nullptr in 12000. If an identifier
// occurred twice in a table, the first in tab order would be returned.
const ControlTemplate* FindControl(const DialogTemplate& dlg, int id) {
    auto it = std::find_if(dlg.controls.begin(), dlg.controls.end(),
                           [id](const ControlTemplate& c) { return c.id == id; });
    // The pointer leads into the array behind the span, not into dlg, so it stays valid after a
    // copied DialogTemplate is gone, as long as that array lives.
    return it == dlg.controls.end() ? nullptr : &*it;
}

}  // namespace kalmir
