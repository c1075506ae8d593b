#include "report_fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "format.h"
#include "pdf_texts.h"

namespace kalmir {
namespace {

// The fallbacks after the text font, in order: DejaVu Sans comes with the text font and
// holds the faces and symbols it lacks; Symbola holds the rest of the emoji, in outlines
// that a PDF embeds as they are (a colour emoji font holds bitmaps).
constexpr const char* kFallbackFamilies[] = {"DejaVu Sans", "Symbola"};

struct FontFile {
    std::string family, file;
    int index = 0;
    int weight = 0, slant = 0, width = 0;
};

std::string PatternString(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, object, 0, &value) == FcResultMatch ? reinterpret_cast<char*>(value)
                                                                     : std::string();
}

int PatternInteger(FcPattern* p, const char* object, int otherwise) {
    int value = 0;
    if (FcPatternGetInteger(p, object, 0, &value) == FcResultMatch) return value;
    double d = 0;
    if (FcPatternGetDouble(p, object, 0, &d) == FcResultMatch) return int(d);
    return otherwise;
}

// The installed outline fonts that `pattern` lists, upright and regular first, then the
// nearest to the normal width, then by family and file: an order that neither the font
// cache nor the user's preferences change.
std::vector<FontFile> Listed(FcPattern* pattern) {
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    std::vector<FontFile> files;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* f = set->fonts[i];
            FontFile file{PatternString(f, FC_FAMILY),    PatternString(f, FC_FILE),
                          PatternInteger(f, FC_INDEX, 0), PatternInteger(f, FC_WEIGHT, FC_WEIGHT_REGULAR),
                          PatternInteger(f, FC_SLANT, 0), PatternInteger(f, FC_WIDTH, FC_WIDTH_NORMAL)};
            if (!file.file.empty()) files.push_back(std::move(file));
        }
        FcFontSetDestroy(set);
    }
    auto key = [](const FontFile& f) {
        return std::tuple(f.slant != FC_SLANT_ROMAN, std::abs(f.weight - FC_WEIGHT_REGULAR),
                          std::abs(f.width - FC_WIDTH_NORMAL), f.family, f.file, f.index);
    };
    std::sort(files.begin(), files.end(),
              [&](const FontFile& a, const FontFile& b) { return key(a) < key(b); });
    return files;
}

FcPattern* OutlinePattern() {
    FcPattern* p = FcPatternCreate();
    FcPatternAddBool(p, FC_OUTLINE, FcTrue);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcPatternAddBool(p, FC_COLOR, FcFalse);
    return p;
}

// The upright regular face of `family`, when it is installed.
std::optional<FontFile> InstalledFamily(const char* family) {
    FcPattern* p = OutlinePattern();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(p, FC_WEIGHT, FC_WEIGHT_REGULAR);
    std::vector<FontFile> files = Listed(p);
    FcPatternDestroy(p);
    if (files.empty()) return std::nullopt;
    files.front().family = family;
    return files.front();
}

// The installed font that draws `c`, when one does.
std::optional<FontFile> FindCovering(char32_t c) {
    FcPattern* p = OutlinePattern();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, c);
    FcPatternAddCharSet(p, FC_CHARSET, set);
    FcCharSetDestroy(set);
    std::vector<FontFile> files = Listed(p);
    FcPatternDestroy(p);
    if (files.empty()) return std::nullopt;
    return files.front();
}

}  // namespace

ReportFont::ReportFont(std::string family, std::string file, int index)
    : family_(std::move(family)), file_(std::move(file)), index_(index) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file_.c_str());
    if (!blob) return;
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    unitsPerEm_ = static_cast<int>(hb_face_get_upem(hbFace));
    if (hb_face_get_glyph_count(hbFace) == 0 || unitsPerEm_ <= 0) {
        hb_face_destroy(hbFace);
        return;
    }
    hb_ = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(hb_, unitsPerEm_, unitsPerEm_);

    // The face for drawing names the file and nothing else, so that no setting of the user's
    // changes how it is drawn.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file_.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    face_ = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        face_ = nullptr;
    }
}

ReportFont::~ReportFont() {
    if (face_) cairo_font_face_destroy(face_);
    if (hb_) hb_font_destroy(hb_);
}

bool ReportFont::Has(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hb_, c, &glyph) && glyph != 0;
}

std::optional<std::size_t> ReportFonts::Add(const std::string& family, const std::string& file, int index) {
    auto font = std::make_unique<ReportFont>(family, file, index);
    if (!font->ok()) return std::nullopt;
    fonts_.push_back(std::move(font));
    return fonts_.size() - 1;
}

std::unique_ptr<ReportFonts> ReportFonts::Find(std::string* problem) {
    if (!FcInit()) {
        if (problem) *problem = std::string(pdf_text::kNoFontConfiguration);
        return nullptr;
    }
    std::unique_ptr<ReportFonts> fonts(new ReportFonts);
    const std::optional<FontFile> text = InstalledFamily(kReportTextFamily);
    if (!text || !fonts->Add(text->family, text->file, text->index)) {
        if (problem) *problem = Format(pdf_text::kNoTextFont, kReportTextFamily);
        return nullptr;
    }
    for (const char* family : kFallbackFamilies)
        if (const std::optional<FontFile> f = InstalledFamily(family))
            fonts->Add(f->family, f->file, f->index);
    fonts->fixed_ = fonts->fonts_.size();
    return fonts;
}

std::size_t ReportFonts::FontFor(char32_t c) {
    for (std::size_t i = 0; i < fixed_; ++i)
        if (fonts_[i]->Has(c)) return i;
    if (const auto known = other_.find(c); known != other_.end()) return known->second;
    std::size_t chosen = 0;
    if (const std::optional<FontFile> f = FindCovering(c)) {
        for (std::size_t i = fixed_; i < fonts_.size(); ++i)
            if (fonts_[i]->file() == f->file && fonts_[i]->index() == f->index) chosen = i;
        if (chosen == 0) chosen = Add(f->family, f->file, f->index).value_or(0);
        if (!fonts_[chosen]->Has(c)) chosen = 0;
    }
    other_.emplace(c, chosen);
    return chosen;
}

}  // namespace kalmir
