#pragma once
// The fonts a PDF report is drawn in. The text font is fixed, so that a report looks the
// same and is the same bytes on every machine: DejaVu Sans Mono. A character it lacks comes
// from the first of a fixed list of fallbacks that has it (DejaVu Sans, which holds the
// common symbols and faces such as U+1F600, then Symbola for the other emoji), and only a
// character none of them has from any other installed font. Fonts are found through
// fontconfig by what is installed, never by the user's aliases, the locale or the order of
// the font cache, and are read from their files, so the choice is the same run to run.

#include <cairo.h>
#include <hb.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalmir {

inline constexpr const char* kReportTextFamily = "DejaVu Sans Mono";

// One font file: its shaping data and its face for drawing.
class ReportFont {
public:
    ReportFont(std::string family, std::string file, int index);
    ~ReportFont();
    ReportFont(const ReportFont&) = delete;
    ReportFont& operator=(const ReportFont&) = delete;

    bool ok() const { return hb_ != nullptr && face_ != nullptr; }
    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }
    int index() const { return index_; }
    // Shaping in font units (the scale is the units per em).
    hb_font_t* hb() const { return hb_; }
    cairo_font_face_t* face() const { return face_; }
    int unitsPerEm() const { return unitsPerEm_; }
    bool Has(char32_t c) const;

private:
    std::string family_, file_;
    int index_ = 0;
    hb_font_t* hb_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
    int unitsPerEm_ = 0;
};

class ReportFonts {
public:
    // The text font and the fallbacks that are installed; nullptr, with the reason in
    // `problem`, when the text font is not installed.
    static std::unique_ptr<ReportFonts> Find(std::string* problem);

    // The text font: index 0.
    const ReportFont& text() const { return *fonts_.front(); }
    const ReportFont& at(std::size_t index) const { return *fonts_[index]; }
    // The font that draws `c`: the first of the text font and the fixed fallbacks that has
    // it, else the installed font that has it (chosen as FindCovering says), else the text
    // font, whose missing-glyph box then stands for it.
    std::size_t FontFor(char32_t c);

private:
    ReportFonts() = default;
    std::optional<std::size_t> Add(const std::string& family, const std::string& file, int index);

    std::vector<std::unique_ptr<ReportFont>> fonts_;
    std::size_t fixed_ = 0;                  // the text font and the fixed fallbacks
    std::map<char32_t, std::size_t> other_;  // characters drawn in another installed font
};

}  // namespace kalmir
