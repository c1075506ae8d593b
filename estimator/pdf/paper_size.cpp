#include "paper_size.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cstdlib>

namespace kalmir {
namespace {

// The territories whose C library locales lay out on Letter.
constexpr std::array<std::string_view, 14> kLetterTerritories = {"US", "CA", "MX", "BO", "CL", "CO", "CR",
                                                                 "GT", "NI", "PA", "PR", "SV", "VE", "PH"};

// The locale name that decides LC_PAPER, as the C library picks it from the environment.
std::string_view PaperLocaleName() {
    for (const char* var : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return {};
}

// The C library hands numeric LC_PAPER items back in the pointer's place.
int PaperItem(nl_item item, locale_t loc) {
    union {
        const char* string;
        unsigned int word;
    } u;
    u.string = nl_langinfo_l(item, loc);
    return static_cast<int>(u.word);
}

}  // namespace

PaperSize PaperForMillimetres(int width, int height) {
    return width == 216 && height == 279 ? PaperSize::Letter : PaperSize::A4;
}

PaperSize PaperForLocaleName(std::string_view name) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return PaperSize::A4;
    std::string_view territory = name.substr(underscore + 1);
    territory = territory.substr(0, territory.find_first_of(".@"));
    for (std::string_view t : kLetterTerritories)
        if (territory == t) return PaperSize::Letter;
    return PaperSize::A4;
}

PaperSize LocalePaperSize() {
    const std::string_view name = PaperLocaleName();
    locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return PaperForLocaleName(name);
    const PaperSize size =
        PaperForMillimetres(PaperItem(_NL_PAPER_WIDTH, loc), PaperItem(_NL_PAPER_HEIGHT, loc));
    freelocale(loc);
    return size;
}

}  // namespace kalmir
