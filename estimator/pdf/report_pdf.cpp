#include "report_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fribidi.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "atomic_file.h"
#include "creation_date.h"
#include "format.h"
#include "gui_texts.h"
#include "pdf_texts.h"
#include "report_fonts.h"
#include "reports.h"

namespace kalmir {
namespace {

constexpr double kLargestPoints = 10.0;
constexpr double kSmallestPoints = 6.0;
constexpr int kTabColumns = 8;
constexpr char32_t kReplacement = 0xfffd;

// The page is laid out in units of 1/1200 inch, and a font is drawn at a whole number of
// those units: the sizes and the lines per sheet that the reports have always had.
constexpr int kResolution = 1200;
constexpr double kPointsPerUnit = 72.0 / kResolution;
// The margins: 15 mm, rounded up to whole points, on every side.
constexpr double kMarginPoints = 43.0;

// ---- The report text as pages -------------------------------------------------------

// The character that starts at `text[at]`, and its length in bytes; a byte that begins no
// well-formed UTF-8 character is one U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t at, std::size_t& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t need = 0;
    char32_t c = 0, least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        need = 1, c = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        need = 2, c = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        need = 3, c = lead & 0x07, least = 0x10000;
    } else {
        return kReplacement;
    }
    if (at + need >= text.size()) return kReplacement;
    for (std::size_t i = 1; i <= need; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(at + i) & 0x3f);
    }
    if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return kReplacement;
    length = need + 1;
    return c;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        out += NextCharacter(text, at, length);
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// `text` as well-formed UTF-8 (what cannot be read stands for U+FFFD).
std::string WellFormed(std::string_view text) {
    std::string out;
    for (char32_t c : DecodeUtf8(text)) AppendUtf8(out, c);
    return out;
}

void Overprint(std::u32string& line, std::size_t column, char32_t c) {
    if (column < line.size()) {
        if (c != U' ') line[column] = c;
        return;
    }
    if (column > line.size()) line.append(column - line.size(), U' ');
    line += c;
}

void EndLine(ReportPage& page, std::u32string& line) {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    page.push_back(std::move(line));
    line.clear();
}

void DropEmptyLinesAtTheEnd(ReportPage& page) {
    while (!page.empty() && page.back().empty()) page.pop_back();
}

// ---- Sheets and fonts ---------------------------------------------------------------

struct Sheet {
    double widthPoints, heightPoints;
};

Sheet SheetOf(PaperSize paper) {
    return paper == PaperSize::Letter ? Sheet{612, 792} : Sheet{595, 842};
}

int Units(double points) {
    return static_cast<int>(std::lround(points / kPointsPerUnit));
}

// The size in units of a font of `points`, rounded to a whole unit.
int FontUnits(double points) {
    return static_cast<int>(points * kResolution / 72.0 + 0.5);
}

// Lengths in 1/64 unit, as the layout adds them up.
using Fixed = std::int64_t;

double FromFixed(Fixed f) {
    return static_cast<double>(f) / 64.0;
}

// A font's design length at `size` units, rounded to the nearest 1/64.
Fixed Scaled(hb_position_t design, int size, int unitsPerEm) {
    return static_cast<Fixed>(std::llround(double(design) * size * 64.0 / unitsPerEm));
}

// An advance at `size` units: its 1/64 units cut off below, as each glyph has always been
// placed after the last.
Fixed ScaledAdvance(hb_position_t design, int size, int unitsPerEm) {
    return static_cast<Fixed>(std::floor(double(design) * size * 64.0 / unitsPerEm));
}

struct LineMetrics {
    Fixed ascent = 0, lineSpacing = 0;
    Fixed column = 0;  // the width of one column: the advance of "M"
};

LineMetrics MetricsAt(const ReportFont& font, int size) {
    hb_position_t ascender = 0, descender = 0, gap = 0;
    hb_ot_metrics_get_position_with_fallback(font.hb(), HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
    hb_ot_metrics_get_position_with_fallback(font.hb(), HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
    hb_ot_metrics_get_position_with_fallback(font.hb(), HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &gap);
    LineMetrics m;
    m.ascent = Scaled(ascender, size, font.unitsPerEm());
    m.lineSpacing = m.ascent - Scaled(descender, size, font.unitsPerEm()) +
                    std::max<Fixed>(0, Scaled(gap, size, font.unitsPerEm()));
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font.hb(), U'M', &glyph);
    m.column = ScaledAdvance(hb_font_get_glyph_h_advance(font.hb(), glyph), size, font.unitsPerEm());
    return m;
}

// ---- Lines as glyphs -----------------------------------------------------------------

// Joiners and variation selectors: they change how the character before them is drawn.
bool IsDefaultIgnorable(char32_t c) {
    return c == 0x200c || c == 0x200d || (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef);
}

// A mark or a selector, drawn with the character before it when its font can.
bool FollowsItsBase(hb_unicode_funcs_t* unicode, char32_t c) {
    switch (hb_unicode_general_category(unicode, c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return IsDefaultIgnorable(c);
    }
}

// A stretch of a line in one font, one script and one direction.
struct Run {
    std::size_t start = 0, end = 0, font = 0;
    hb_script_t script = HB_SCRIPT_LATIN;
    FriBidiLevel level = 0;  // odd: right to left
};

// The bidirectional levels of a line on a left-to-right page: words of a right-to-left
// script read right to left, and so do the numbers and blanks between them.
std::vector<FriBidiLevel> BidiLevels(const std::u32string& line) {
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    const auto* text = reinterpret_cast<const FriBidiChar*>(line.data());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size(), 0);
    fribidi_get_bidi_types(text, length, types.data());
    fribidi_get_bracket_types(text, length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                             levels.data()))
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    return levels;
}

// The runs of a line in the order they stand on the page, left to right.
std::vector<Run> Runs(const std::u32string& line, ReportFonts& fonts) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::vector<FriBidiLevel> levels = BidiLevels(line);
    std::vector<std::size_t> font(line.size());
    std::vector<hb_script_t> script(line.size(), HB_SCRIPT_COMMON);
    hb_script_t first = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (i > 0 && FollowsItsBase(unicode, c) && (IsDefaultIgnorable(c) || fonts.at(font[i - 1]).Has(c)))
            font[i] = font[i - 1];
        else
            font[i] = fonts.FontFor(c);
        const hb_script_t s = hb_unicode_script(unicode, c);
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) {
            script[i] = s;
            if (first == HB_SCRIPT_INVALID) first = s;
        } else {
            script[i] = i > 0 ? script[i - 1] : HB_SCRIPT_COMMON;
        }
    }
    // Punctuation and digits before the first letter go with it.
    const hb_script_t lead = first == HB_SCRIPT_INVALID ? HB_SCRIPT_LATIN : first;
    for (std::size_t i = 0; i < line.size() && script[i] == HB_SCRIPT_COMMON; ++i) script[i] = lead;

    std::vector<Run> runs;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (runs.empty() || runs.back().font != font[i] || runs.back().script != script[i] ||
            runs.back().level != levels[i])
            runs.push_back({i, i, font[i], script[i], levels[i]});
        runs.back().end = i + 1;
    }
    // From the highest level down to 1 (the page is left to right), every stretch of runs at
    // that level or above turns round.
    FriBidiLevel highest = 0;
    for (const Run& r : runs) highest = std::max(highest, r.level);
    for (FriBidiLevel level = highest; level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + std::ptrdiff_t(i), runs.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    return runs;
}

// What one run draws: its glyphs where they stand, the text they show and which glyphs
// show which characters, so that a reader of the PDF gets the text back.
struct ShapedRun {
    std::vector<cairo_glyph_t> glyphs;
    std::string text;
    std::vector<cairo_text_cluster_t> clusters;
};

ShapedRun Shape(const std::u32string& line, const Run& run, const ReportFont& font, int size, Fixed& x,
                double baseline) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(line.data()), int(line.size()),
                        unsigned(run.start), int(run.end - run.start));
    hb_buffer_set_script(buffer, run.script);
    const hb_direction_t direction = run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
    hb_buffer_set_direction(buffer, direction);
    // One language whatever the locale says, so that the same text is drawn the same.
    hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
    // Each character keeps its cell: no kerning.
    const hb_feature_t features[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
    hb_shape(font.hb(), buffer, features, 1);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);

    ShapedRun shaped;
    // Byte offsets of the run's characters in its UTF-8 text.
    std::vector<std::size_t> offset;
    for (std::size_t i = run.start; i < run.end; ++i) {
        offset.push_back(shaped.text.size());
        AppendUtf8(shaped.text, line[i]);
    }
    offset.push_back(shaped.text.size());
    const auto byteOf = [&](std::size_t character) { return offset[character - run.start]; };

    // The glyphs are placed left to right, then handed over in the order of the text they
    // show (a right-to-left run backwards), so that each cluster takes the characters that
    // follow the last one's.
    const int upem = font.unitsPerEm();
    std::vector<unsigned> clusterOf;
    for (unsigned g = 0; g < count; ++g) {
        cairo_glyph_t glyph;
        glyph.index = info[g].codepoint;
        glyph.x = FromFixed(x + Scaled(position[g].x_offset, size, upem));
        glyph.y = baseline - FromFixed(Scaled(position[g].y_offset, size, upem));
        shaped.glyphs.push_back(glyph);
        clusterOf.push_back(info[g].cluster);
        x += ScaledAdvance(position[g].x_advance, size, upem);
    }
    if (direction == HB_DIRECTION_RTL) {
        std::reverse(shaped.glyphs.begin(), shaped.glyphs.end());
        std::reverse(clusterOf.begin(), clusterOf.end());
    }
    for (std::size_t g = 0; g < clusterOf.size();) {
        std::size_t next = g;
        while (next < clusterOf.size() && clusterOf[next] == clusterOf[g]) ++next;
        const std::size_t end = next == clusterOf.size() ? run.end : clusterOf[next];
        shaped.clusters.push_back({int(byteOf(end) - byteOf(clusterOf[g])), int(next - g)});
        g = next;
    }
    hb_buffer_destroy(buffer);
    return shaped;
}

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

}  // namespace

std::vector<ReportPage> ReportPages(std::string_view text) {
    std::vector<ReportPage> pages;
    ReportPage page;
    std::u32string line;
    std::size_t column = 0;
    for (char32_t c : DecodeUtf8(text)) {
        switch (c) {
            case U'\f':
                if (!line.empty()) EndLine(page, line);
                DropEmptyLinesAtTheEnd(page);
                pages.push_back(std::move(page));
                page.clear();
                column = 0;
                break;
            case U'\n':
                EndLine(page, line);
                column = 0;
                break;
            case U'\r': column = 0; break;
            case U'\t': column = (column / kTabColumns + 1) * kTabColumns; break;
            default:
                if (c < 0x20 || c == 0x7f) break;
                Overprint(line, column++, c);
                break;
        }
    }
    if (!line.empty()) EndLine(page, line);
    DropEmptyLinesAtTheEnd(page);
    if (!page.empty()) pages.push_back(std::move(page));
    return pages;
}

std::string ReportPdfTitle(std::uint16_t filetype, std::string_view description) {
    description = ReportDescription(description);
    if (!description.empty()) return std::string(description);
    if (filetype >= REPORT_BREAKDOWN && filetype <= REPORT_BOTH)
        return std::string(pdf_text::kKindTitles[filetype - 1u]);
    return {};
}

ReportPdf RenderReportPdf(std::string_view text, std::string_view title, PaperSize paper) {
    ReportPdf result;
    std::unique_ptr<ReportFonts> fonts = ReportFonts::Find(&result.problem);
    if (!fonts) return result;
    const std::vector<ReportPage> pages = ReportPages(text);

    const Sheet sheet = SheetOf(paper);
    const double areaWidth = Units(sheet.widthPoints) - 2 * Units(kMarginPoints);
    const double areaHeight = Units(sheet.heightPoints) - 2 * Units(kMarginPoints);

    std::size_t longestPage = 1, widestLine = 1;
    for (const ReportPage& p : pages) {
        longestPage = std::max(longestPage, p.size());
        for (const std::u32string& l : p) widestLine = std::max(widestLine, l.size());
    }
    // Font metrics scale with the size: measure once at the largest size.
    const LineMetrics reference = MetricsAt(fonts->text(), FontUnits(kLargestPoints));
    double points =
        std::min({kLargestPoints,
                  kLargestPoints * areaHeight / (double(longestPage) * FromFixed(reference.lineSpacing)),
                  kLargestPoints * areaWidth / (double(widestLine) * FromFixed(reference.column))});
    points = std::max(kSmallestPoints, std::floor(points * 10.0) / 10.0);
    const int size = FontUnits(points);
    const LineMetrics metrics = MetricsAt(fonts->text(), size);
    const double lineHeight = FromFixed(metrics.lineSpacing);
    const int linesPerSheet = std::max(1, int(areaHeight / lineHeight));

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_pdf_surface_create_for_stream(
        AppendToString, &result.bytes, sheet.widthPoints, sheet.heightPoints));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, WellFormed(title).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   std::string(gui_text::kAppName).c_str());
    // A report made for SOURCE_DATE_EPOCH is dated by it, as its date line is; any other is
    // dated by cairo with the local time of the moment it is written.
    if (const std::optional<long long> epoch = SourceDateEpoch())
        if (const std::optional<std::string> date = PdfMetadataDate(*epoch))
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, date->c_str());

    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), Units(kMarginPoints) * kPointsPerUnit, Units(kMarginPoints) * kPointsPerUnit);
    cairo_scale(cr.get(), kPointsPerUnit, kPointsPerUnit);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr.get(), options);
    cairo_font_options_destroy(options);
    cairo_set_font_size(cr.get(), size);

    // Every sheet is ended, so that an empty page of the report is a sheet too.
    for (const ReportPage& p : pages) {
        ++result.pages;
        int row = 0;
        for (const std::u32string& l : p) {
            if (row == linesPerSheet) {
                cairo_show_page(cr.get());
                ++result.pages;
                row = 0;
            }
            const double baseline = row * lineHeight + FromFixed(metrics.ascent);
            Fixed x = 0;
            for (const Run& run : Runs(l, *fonts)) {
                const ReportFont& font = fonts->at(run.font);
                const ShapedRun shaped = Shape(l, run, font, size, x, baseline);
                cairo_set_font_face(cr.get(), font.face());
                cairo_show_text_glyphs(cr.get(), shaped.text.data(), int(shaped.text.size()),
                                       shaped.glyphs.data(), int(shaped.glyphs.size()),
                                       shaped.clusters.data(), int(shaped.clusters.size()),
                                       cairo_text_cluster_flags_t(0));
            }
            ++row;
        }
        cairo_show_page(cr.get());
    }
    if (pages.empty()) ++result.pages;  // a document holds one sheet at least: cairo ends it
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        result.problem = cairo_status_to_string(status);
        result.bytes.clear();
        return result;
    }
    result.pointSize = points;
    return result;
}

FileResult WriteReportPdf(const std::string& path, std::string_view text, std::string_view title,
                          PaperSize paper) {
    const ReportPdf pdf = RenderReportPdf(text, title, paper);
    if (pdf.bytes.empty()) {
        if (!pdf.problem.empty()) return {false, Format(pdf_text::kCannotCreate, path, pdf.problem)};
        return {false, Format(pdf_text::kCannotRender, path)};
    }
    return WriteFileAtomically(path, std::string_view(pdf.bytes));
}

}  // namespace kalmir
