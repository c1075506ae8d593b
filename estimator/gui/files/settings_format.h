#pragma once
// The text of the desktop program's settings file: the INI form that earlier versions of the
// program wrote through the toolkit's settings class, read and written here so that the file
// itself goes through the program's own reader and writer.
//
//   [General]
//   recentFiles=/home/ann/plans/a.dat, "/home/ann/plans/b, c.dat"
//
//   [windows]
//   Mainwin\position=@Point(12 243)
//   Major\size=@Size(760 341)
//
// A key "windows/Major/size" is written in the section of its first part; keys of no section
// stand under [General]. Values are kept as the file writes them, so a value this program
// does not know (one a later version wrote) is written back unchanged. Values are read as the
// toolkit reads them: a string, a list of strings (joined by commas), @Point(x y),
// @Size(w h), @Rect(x y w h), @Invalid() for no value (an empty list), a leading "@@" for a
// string that begins with "@"; escapes \n, \t, \", \\, \xHHHH (one UTF-16 unit) and the
// like; double quotes around what holds commas, semicolons, equals signs or outer spaces; a
// semicolon starts a comment. File names keep their bytes (see file_name.h): a byte that is
// not UTF-8 is written as its \x escape, so the file stays UTF-8 text.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <map>
#include <string>
#include <string_view>

namespace kalmir::gui {

// Key ("windows/Major/size") to value as the file writes it.
using SettingsEntries = std::map<QString, QByteArray>;

SettingsEntries ParseSettings(std::string_view text);
std::string SettingsText(const SettingsEntries& entries);

// The value `raw` stands for: QString, QStringList, QPoint, QSize, QRect, QByteArray, or an
// invalid QVariant for @Invalid() and forms this program does not read.
QVariant DecodeSettingsValue(const QByteArray& raw);
// How the file writes `value` (a string, a list of strings, a point, a size, a rectangle, a
// number or none).
QByteArray EncodeSettingsValue(const QVariant& value);

}  // namespace kalmir::gui
