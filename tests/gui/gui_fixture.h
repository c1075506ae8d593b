#pragma once
// What every GUI test shares: a message-box recorder that answers as scripted and keeps
// every box, a driver for the modal dialogs a test expects (any other one fails the test
// and is closed instead of hanging it), and a started program.

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "app/program.h"
#include "controls/message_box.h"
#include "controls/spin_button.h"

namespace kalmir::gui {
class TaskWindow;
}

namespace kalmir::gui::test {

class RecordingResponder : public MessageResponder {
public:
    RecordingResponder() { SetMessageResponder(this); }
    ~RecordingResponder() override { SetMessageResponder(nullptr); }

    // The answer to the next box.
    void Expect(int answer) { answers_.push_back(answer); }
    int Respond(const MessageRequest& r) override;

    QList<MessageRequest> shown;
    QStringList unexpected;  // boxes that came without a scripted answer

private:
    std::deque<int> answers_;
};

// Runs the scripted handler of each modal dialog in the order they appear.
class ModalDriver : public QObject {
public:
    ModalDriver() { qApp->installEventFilter(this); }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    void Expect(const QString& objectName, std::function<void(QDialog*)> handle) {
        expected_.push_back({objectName, std::move(handle)});
    }
    bool allSeen() const { return expected_.empty(); }

    QStringList unexpected;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Step {
        QString name;
        std::function<void(QDialog*)> handle;
    };
    std::deque<Step> expected_;
};

// Clicks the control with the given object name in `w`.
void Click(QWidget* w, const QString& objectName);

// A program started for node type `config`, its product-information box and
// configuration dialog answered; from empty user settings unless `keepSettings` (what an
// earlier run left, or what the test wrote). `inConfigDialog` runs in the configuration
// dialog before the node type is chosen. The program uses the help library of the build, or
// `helpLibrary`.
// How long the printing thread of the programs started from now on waits for the print
// service each time (the program's own wait unless set).
void SetPrintWait(std::chrono::milliseconds wait);

struct StartedProgram {
    RecordingResponder boxes;
    ModalDriver modals;
    std::unique_ptr<Program> program;
    int exits = 0;
};
std::unique_ptr<StartedProgram> Start(NodeType config, bool keepSettings = false,
                                      std::function<void(QDialog*)> inConfigDialog = {},
                                      const QString& helpLibrary = {});

// A program started as `kalmir FILE` starts it, from empty user settings unless
// `keepSettings`. `config` is the node type chosen in the configuration dialog, or None when
// that dialog must not come (any dialog then fails the test); `beforeStartUp` runs after the
// product-information box is scripted, to script the boxes the file brings.
std::unique_ptr<StartedProgram> StartWithFile(const QString& file, NodeType config, bool keepSettings = false,
                                              std::function<void(StartedProgram&)> beforeStartUp = {});

// A started program with one task window open and active.
struct OpenedTask {
    OpenedTask(NodeType config, int task);
    Program& program() const { return *started->program; }
    Estimate& e() const { return started->program->estimate(); }
    record& F(int n) const { return e().fieldlst[static_cast<std::size_t>(n)]; }
    SpinButton* Spin(int n) const;  // of the task's window
    // The field's spin button and its label both enabled.
    bool Enabled(int n) const;
    void Type(int n, const QString& text) const;
    // Types `text` into field n of the window under test and leaves the field, which
    // finishes the entry.
    void TypeAndLeave(int n, const QString& text) const;
    // Opens (or brings back) task `task` and waits until its window is active.
    TaskWindow* Open(int task) const;
    // Types `value` into field n of task `task`'s window and leaves the field; that window
    // is the one under test from then on.
    void Enter(int task, int n, int value);

    std::unique_ptr<StartedProgram> started;
    TaskWindow* window = nullptr;
};

// Minimises the main window (or restores it) as its title bar buttons do, and waits until
// the window system has done it. A window manager acts some time after the request, and
// minimises only a window it has already put on the screen. False if that did not happen.
bool SetMainWindowMinimised(Program& p, bool minimised);
// Waits until `w` is on the screen, or gone from it; a window manager maps and unmaps a
// window some time after it is shown or hidden.
bool WaitUntilShown(QWidget* w);
bool WaitUntilGone(QWidget* w);

// The font layout tests rely on, the same on every machine.
void PinFont();

// What the program writes to standard error while the capture lives (it goes to a file
// meanwhile, not to the terminal).
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // Everything written so far, line by line.
    QStringList lines() const;

private:
    int saved_ = -1;
    int file_ = -1;
};

// Empty when every task total and the overall totals of `e` equal those of a fresh full
// calculation of the same values; otherwise which totals differ, and by how much.
// With `task` only that task's totals are compared ("maj", "net", "sess", "dyn", "appn").
QString DifferenceFromAFullCalculation(const Estimate& e, const char* task = nullptr);

// Types `text` into the spin button, replacing what it shows.
void Type(QWidget* spin, const QString& text);
// Leaves the control with Tab and lets the checks posted on leaving run.
void Leave(QWidget* control);
// Sets the value of a spin button as a screen reader does, through its accessible value.
void SetAccessibleValue(QWidget* spin, int value);

}  // namespace kalmir::gui::test

// After an edit: every total as a fresh full calculation of the same values gives it.
#define KALMIR_VERIFY_TOTALS(estimate)                                                             \
    do {                                                                                           \
        const QString difference_ = ::kalmir::gui::test::DifferenceFromAFullCalculation(estimate); \
        QVERIFY2(difference_.isEmpty(), qPrintable(difference_));                                  \
    } while (false)

namespace kalmir::gui::test {}  // namespace kalmir::gui::test
