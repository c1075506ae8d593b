#pragma once
// Character cells and dialog units of a font. Window sizes are given in character cells
// (cxChar by cyChar) and dialog layouts in dialog units: a quarter of cxChar across and an
// eighth of cyChar down.

#include <QFont>
#include <QRect>

namespace kalmir::gui {

struct CharMetrics {
    int cxChar = 8;
    int cyChar = 16;

    double hUnit() const { return cxChar / 4.0; }
    double vUnit() const { return cyChar / 8.0; }
    int X(int units) const;  // dialog units across, in pixels
    int Y(int units) const;  // dialog units down, in pixels
};

// cxChar is the average advance of the letters a-z and A-Z, rounded up: the toolkit's own
// average character width runs narrower than mixed-case text, so labels sized in dialog
// units from it would be cut off. cyChar is the font's line height.
CharMetrics MeasureFont(const QFont& font);

}  // namespace kalmir::gui
