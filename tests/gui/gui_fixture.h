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

#include "message_box.h"
#include "program.h"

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

// A program started for node type `config` (1 to 5), its product-information box and
// configuration dialog answered; from empty user settings unless `keepSettings` (what an
// earlier run left, or what the test wrote). `inConfigDialog` runs in the configuration
// dialog before the node type is chosen. The program uses the help library of the build, or
// `helpLibrary`.
struct StartedProgram {
    RecordingResponder boxes;
    ModalDriver modals;
    std::unique_ptr<Program> program;
    int exits = 0;
};
std::unique_ptr<StartedProgram> Start(int config, bool keepSettings = false,
                                      std::function<void(QDialog*)> inConfigDialog = {},
                                      const QString& helpLibrary = {});

// A program started as `kalmir FILE` starts it, from empty user settings unless
// `keepSettings`. `config` is the node type chosen in the configuration dialog, or 0 when
// that dialog must not come (any dialog then fails the test); `beforeStartUp` runs after the
// product-information box is scripted, to script the boxes the file brings.
std::unique_ptr<StartedProgram> StartWithFile(const QString& file, int config, bool keepSettings = false,
                                              std::function<void(StartedProgram&)> beforeStartUp = {});

// The font layout tests rely on, the same on every machine.
void PinFont();

}  // namespace kalmir::gui::test
