#pragma once
// File names as the system gives them: bytes, which need not be UTF-8 text. A QString holds
// such a name without loss: the parts that are UTF-8 as their characters, and every other
// byte as one of the characters U+DC80 to U+DCFF, which no UTF-8 text can hold (so no two
// names become the same QString). A name goes to the system through FileNameBytes and to the
// screen through ShownFileName; in between it is only ever compared and cut at its slashes.

#include <QString>
#include <string>
#include <string_view>

namespace kalmir::gui {

// The name of the bytes `bytes`, and the bytes of the name `name` again.
QString FileNameFromBytes(std::string_view bytes);
std::string FileNameBytes(const QString& name);

// The name as windows and messages show it: each byte that is not UTF-8 as U+FFFD.
QString ShownFileName(const QString& name);

// The absolute name of a file named on the command line (a relative name is taken from the
// working folder), with "." and ".." parts taken out as the name reads.
QString AbsoluteFileName(std::string_view bytes);

// The file a file dialog chose. The dialog knows names only as UTF-8 text and shows each
// byte of a name that is not UTF-8 as U+FFFD, so such a name is matched back to the one
// entry of its folder that the dialog showed that way; a name that exists as chosen, or
// that no entry or several entries could have given, stays as chosen.
QString FileNameFromDialog(const QString& chosen);

// The folder a file dialog can start in: `folder`, or the nearest folder above it whose
// name is UTF-8 text.
QString DialogFolder(const QString& folder);

}  // namespace kalmir::gui
