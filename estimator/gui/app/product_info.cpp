/*
 * Lays out a modal dialog as one column: the name in large bold type, the version, the notice
 * lines and a default button that closes it. The constructor does all the building; showing the
 * box only adjusts its place.
 */
#include "app/product_info.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"
#include "gui_texts.h"

namespace kalmir::gui {

ProductInfoBox::ProductInfoBox(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("product_info"));
    setWindowTitle(ToQString(gui_text::kProductInfoTitle));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(ToQString(gui_text::kAppNameMarked), this);
    QFont big = name->font();
    big.setBold(true);
    // A font sized in pixels reports a point size of -1, so each kind is enlarged in its own unit.
    // Multiplying before dividing keeps the whole-number result: 13 pixels give 91 / 5 = 18.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.4);
    else
        big.setPixelSize(big.pixelSize() * 7 / 5);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(ToQString(gui_text::kVersion), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    layout->addSpacing(version->fontMetrics().height());
    for (std::string_view line : gui_text::kNoticeLines) {
        auto* l = new QLabel(ToQString(line), this);
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(MnemonicText(gui_text::kProductInfoButton), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("button_ok"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Holds the box at the size its texts need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProductInfoBox::showEvent(QShowEvent* e) {
    // The base class may position the dialog here, so the correction has to follow it.
    QDialog::showEvent(e);
    KeepInsideScreen(this);
}

}  // namespace kalmir::gui
