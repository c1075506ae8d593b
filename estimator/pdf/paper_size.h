#pragma once
// The paper a PDF report is laid out on: the paper of the user's locale (LC_PAPER).

#include <string_view>

namespace kalmir {

enum class PaperSize { A4, Letter };

// Letter for the 216 x 279 mm sheet (8.5 x 11 in), A4 for everything else.
PaperSize PaperForMillimetres(int width, int height);

// Letter for the territories whose locales use it, A4 elsewhere: the territory is the part
// of a locale name between "_" and "." or "@" ("en_US.UTF-8" -> "US"). Used when the locale
// itself is not installed and cannot say.
PaperSize PaperForLocaleName(std::string_view name);

// The paper of the locale that LC_ALL, LC_PAPER or LANG name (in that order), as the C
// library's LC_PAPER data gives it; by the locale's name when that locale is not installed.
PaperSize LocalePaperSize();

}  // namespace kalmir
