#pragma once
// The product-information box shown at start-up: the program's name, version and notice.

#include <QDialog>

namespace kalmir::gui {

class ProductInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit ProductInfoBox(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace kalmir::gui
