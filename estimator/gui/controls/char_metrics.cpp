/*
 * Converts dialog units to whole pixels and measures the font cell that sets their scale.
 */
#include "controls/char_metrics.h"

#include <QFontMetrics>
#include <cmath>

namespace kalmir::gui {

// With cxChar 7 a unit is 1.75 pixels, so 3 units make 5.25 and give 5.
int CharMetrics::X(int units) const {
    return static_cast<int>(std::lround(units * hUnit()));
}
int CharMetrics::Y(int units) const {
    return static_cast<int>(std::lround(units * vUnit()));
}

CharMetrics MeasureFont(const QFont& font) {
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetrics fm(font);
    CharMetrics m;
    m.cxChar = static_cast<int>(std::ceil(fm.horizontalAdvance(kLetters) / double(kLetters.size())));
    m.cyChar = fm.height();
    if (m.cxChar < 1) m.cxChar = 1;
    if (m.cyChar < 1) m.cyChar = 1;
    return m;
}

}  // namespace kalmir::gui
