#pragma once
// The program's help instance: it answers every request of the help router from the help
// tables and the help library, shows the panels in the help window, and reports a request
// without a panel in the Help Error box. Windows associated with it get F1: on a menu item
// it asks for the item's help, anywhere else for the help of the control that has the focus,
// unless the window answered F1 itself.

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

#include "help/help_request.h"

class QWidget;

namespace kalmir::gui {

class HelpLibrary;
class HelpWindow;

class HelpSystem : public QObject {
    Q_OBJECT
public:
    HelpSystem(HelpRouter& router, std::unique_ptr<HelpLibrary> library, const QString& title);
    ~HelpSystem() override;

    // F1 in `window`, its menus included, asks for help as help window `helpWindow` of the
    // help table.
    void Associate(QWidget* window, int helpWindow);

    void Handle(const HelpRequest& r);

    const HelpLibrary& library() const { return *library_; }
    // The help window; nullptr until help was first shown.
    HelpWindow* window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Show(const QString& name);
    HelpWindow* Window();
    void Present();
    void Error();
    void Ask(int helpWindow, int item);
    void LeaveMenus(QObject* menu);
    // After the user closed the help window: the window help was asked from active again,
    // with the focus where it was.
    void ReturnFromHelp();

    struct Association {
        QPointer<QObject> object;
        int helpWindow;
        bool menu;
    };
    const Association* Find(QObject* o) const;

    HelpRouter& router_;
    std::unique_ptr<HelpLibrary> library_;
    QString title_;
    std::unique_ptr<HelpWindow> window_;
    bool placed_ = false;
    std::vector<Association> associations_;
    // The window help was last asked from, and its control with the focus then.
    QPointer<QWidget> returnWindow_;
    QPointer<QWidget> returnFocus_;
    // The control that had the focus before a menu bar or menu took it.
    QPointer<QWidget> beforeMenus_;
};

// Creates the help instance with help table `helpTable` and the help library `helpfile`,
// whose window is titled `helptitle`, and associates it with the main frame. When the
// library cannot be found or used the user is told, and the program runs on without help
// (nullptr).
std::unique_ptr<HelpSystem> InitializeIPF(HelpRouter& router, QWidget* frame, int helpTable,
                                          const QString& helpfile, const QString& helptitle);

// The Help Error box: no panel for the item help was asked for.
void DisplayHelpError(QWidget* owner, int errorcode);

}  // namespace kalmir::gui
