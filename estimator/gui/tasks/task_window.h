#pragma once
// A task window: the frame with the task menu, the status line (task totals) directly
// under the menu bar, the task dialog in a scrolling client and the info line (equation)
// at the bottom. Created on first use; closing hides it.

#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "display.h"

class QLabel;

namespace kalmir::gui {

class MenuSet;
class Program;
class TaskDialog;

// How each task window is placed, sized and scrolled.
struct TaskWindowLayout {
    Frame frame;
    int dialog;        // template, menu and accelerator table
    const char* name;  // window class
    bool sizable;
    int x, y;  // desktop pixels from the lower left corner
    int widthCells, heightCells, extraPixels;
    int lineStep;      // vertical line step in pixels
    int pageAdjust;    // vertical page step: client height plus this
    bool trackSlider;  // the dialog follows the slider while it is dragged
};

const TaskWindowLayout& LayoutOf(Frame f);

// A scroll bar that keeps the window's own line and page steps whenever the scroll area
// computes its ranges anew.
class StepScrollBar : public QScrollBar {
public:
    StepScrollBar(Qt::Orientation o, std::function<void(QScrollBar*)> steps, QWidget* parent)
        : QScrollBar(o, parent), steps_(std::move(steps)) {}

protected:
    void sliderChange(SliderChange change) override;

private:
    std::function<void(QScrollBar*)> steps_;
    bool applying_ = false;
};

class DialogClient : public QScrollArea {
    Q_OBJECT
public:
    DialogClient(const TaskWindowLayout& layout, QWidget* parent);
    void UpdateSteps();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    const TaskWindowLayout& windowLayout_;
};

class TaskWindow : public QMainWindow {
    Q_OBJECT
public:
    TaskWindow(Program& program, Frame frame);
    ~TaskWindow() override;

    Frame frame() const { return windowLayout_.frame; }
    const TaskWindowLayout& windowLayout() const { return windowLayout_; }
    MenuSet& menus() const { return *menus_; }
    TaskDialog* dialog() const { return dialog_; }
    DialogClient* client() const { return client_; }
    QLabel* statusLine() const { return status_; }
    QLabel* infoLine() const { return info_; }

    // Loads and initialises the task dialog; the window must be known to the program by
    // then, because initialising fills its status line.
    void CreateDialog();

    void SetStatusLine(const QString& text);
    void SetInfoLine(const QString& text);

    // Task window menu commands (ProcessDlgMenuItem).
    void ProcessDlgMenuItem(int id);

    // The system-menu commands of the task window.
    enum SysCommand {
        SC_SIZE = 0x8000,
        SC_MOVE = 0x8001,
        SC_MINIMIZE = 0x8002,
        SC_MAXIMIZE = 0x8003,
        SC_CLOSE = 0x8004,
        SC_NEXT = 0x8005,
        SC_APPMENU = 0x8006,
        SC_SYSMENU = 0x8007,
        SC_RESTORE = 0x8008,
    };
    void ProcessSysCommand(int syscommand);
    // The scrolling commands of the accelerator table.
    enum ScrollCommand {
        LineUp = 2222,
        LineDown = 3333,
        PageUp = 4444,
        PageDown = 5555,
        Top = 6666,
        Bottom = 7777
    };
    void Scroll(int command);

    // The dialog's height of frame lines: a line shows only while the client is taller.
    static constexpr int kLineHeight = 20;

    // The least the window shows whole: the menu bar on one line, the status line, the first
    // row of fields (with the scroll bars the client then needs) and the info line. A size
    // remembered from an earlier run is never restored smaller.
    QSize minimumSizeHint() const override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LayOutLines();
    // Edit > Set to defaults and Undo changes of this window (menu_commands of the window).
    void SetWindowDefaults();
    void UndoWindowChanges();
    // The focus back on the main window's task list.
    void FocusTaskList();
    void FocusFirstField();
    void FocusDialog();
    void ProcessHelpItem(int id);

    Program& program_;
    const TaskWindowLayout& windowLayout_;
    MenuSet* menus_ = nullptr;
    QWidget* body_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* info_ = nullptr;
    DialogClient* client_ = nullptr;
    TaskDialog* dialog_ = nullptr;
};

}  // namespace kalmir::gui
