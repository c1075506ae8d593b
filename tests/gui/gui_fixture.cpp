/*
 * Starts the program for GUI tests, answers its boxes and dialogs from scripts, and drives its
 * controls with synthesized keys. StartProgram is the one path behind Start and StartWithFile: it
 * queues the start-up dialogs in the ModalDriver and then starts the Program, so answers needed
 * during start-up must be queued before StartUp runs. Both recorders take their scripts from the
 * front and log what they did not expect. OpenedTask and the typing helpers build on such a
 * started program; the window helpers poll until the window system has caught up.
 */
#include "gui_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>

#include "app/main_window.h"
#include "app/window_geometry.h"
#include "config_texts.h"
#include "help/help_library.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

namespace kalmir::gui::test {

int RecordingResponder::Respond(const MessageRequest& r) {
    shown.append(r);
    // Without a scripted answer the program still gets one and can carry on: No for a Yes/No box,
    // OK for every other set of buttons.
    if (answers_.empty()) {
        unexpected.append(r.title + QStringLiteral(": ") + r.text);
        return (r.style & MB_BUTTONS) == MB_YESNO ? MBID_NO : MBID_OK;
    }
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

bool ModalDriver::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isModal() && dialog->isWindow()) {
            QPointer<QDialog> d(dialog);
            if (!expected_.empty() && expected_.front().name == dialog->objectName()) {
                // The step leaves the queue before its handler runs, so a handler may queue and
                // open a further dialog, which then meets the next step.
                auto handle = std::move(expected_.front().handle);
                expected_.pop_front();
                // Show arrives while the dialog is still being opened, so the handler waits for
                // the next turn of the event loop. If the dialog is destroyed first, the timer
                // goes with it.
                QTimer::singleShot(0, dialog, [d, handle] {
                    if (d) handle(d);
                });
            } else {
                unexpected.append(dialog->objectName());
                QTimer::singleShot(0, dialog, [d] {
                    if (d) d->done(QDialog::Rejected);
                });
            }
        }
    }
    return QObject::eventFilter(watched, e);
}

void Click(QWidget* w, const QString& objectName) {
    auto* button = w->findChild<QAbstractButton*>(objectName);
    // A missing button fails the test but returns from this helper alone; the caller goes on.
    QVERIFY2(button, qPrintable(objectName));
    button->click();
}

namespace {

std::chrono::milliseconds printWait = print::kServiceWait;

}  // namespace

void SetPrintWait(std::chrono::milliseconds wait) {
    printWait = wait;
}

namespace {

std::unique_ptr<StartedProgram> StartProgram(const QString& file, NodeType config, bool keepSettings,
                                             const std::function<void(QDialog*)>& inConfigDialog,
                                             const QString& helpLibrary,
                                             const std::function<void(StartedProgram&)>& beforeStartUp) {
    if (!keepSettings) UserSettings()->clear();
    // The recorders exist before the program and, as earlier members, are destroyed after it, so a
    // box shown while the program is torn down still finds them.
    auto s = std::make_unique<StartedProgram>();
    s->modals.Expect(QStringLiteral("product_info"), [](QDialog* d) { d->accept(); });
    if (config != NodeType::None) {
        // The table entry gives the number in the button's object name: 19045 leads to
        // radio_19045.
        const int radio = FindConfigText(config)->radioButton;
        s->modals.Expect(QStringLiteral("dialog_19000"), [radio, inConfigDialog](QDialog* d) {
            if (inConfigDialog) inConfigDialog(d);
            Click(d, QStringLiteral("radio_%1").arg(radio));
            Click(d, QStringLiteral("button_19075"));
        });
    }
    if (beforeStartUp) beforeStartUp(*s);
    // Set on every start, so that the path one test gave does not carry over to the next.
    SetHelpLibraryPath(helpLibrary.isEmpty() ? QStringLiteral(KALMIR_TEST_HELP_LIBRARY) : helpLibrary);
    s->program = std::make_unique<Program>(printWait);
    // The object stays at the same heap address when the unique_ptr is handed to the caller, so
    // the raw pointer in the handler remains valid as long as the StartedProgram lives.
    StartedProgram* raw = s.get();
    s->program->SetExitHandler([raw] { ++raw->exits; });
    if (!s->program->StartUp(file)) return nullptr;
    return s;
}

}  // namespace

std::unique_ptr<StartedProgram> Start(NodeType config, bool keepSettings,
                                      std::function<void(QDialog*)> inConfigDialog,
                                      const QString& helpLibrary) {
    return StartProgram({}, config, keepSettings, inConfigDialog, helpLibrary, {});
}

std::unique_ptr<StartedProgram> StartWithFile(const QString& file, NodeType config, bool keepSettings,
                                              std::function<void(StartedProgram&)> beforeStartUp) {
    return StartProgram(file, config, keepSettings, {}, {}, beforeStartUp);
}

QString DifferenceFromAFullCalculation(const Estimate& e, const char* task) {
    // The second Estimate takes over the configuration and the field values but none of the
    // totals, so an error that built up in the totals of `e` over several edits cannot repeat
    // itself here. The values are copied after InitializeValues, which would otherwise overwrite
    // them.
    Estimate full;
    full.config = e.config;
    full.InitializeValues();
    for (std::size_t i = 0; i < full.fieldlst.size(); ++i) full.fieldlst[i].Value = e.fieldlst[i].Value;
    full.RecalculateAll();
    struct Pair {
        const char* name;
        double shown, full;
    };
    const Pair pairs[] = {
        {"majcommon", e.majcommon, full.majcommon},       {"majprivate", e.majprivate, full.majprivate},
        {"netcommon", e.netcommon, full.netcommon},       {"netprivate", e.netprivate, full.netprivate},
        {"sesscommon", e.sesscommon, full.sesscommon},    {"sessprivate", e.sessprivate, full.sessprivate},
        {"dyncommon", e.dyncommon, full.dyncommon},       {"dynprivate", e.dynprivate, full.dynprivate},
        {"appncommon", e.appncommon, full.appncommon},    {"appnprivate", e.appnprivate, full.appnprivate},
        {"totalcommon", e.totalcommon, full.totalcommon}, {"totalprivate", e.totalprivate, full.totalprivate},
    };
    QStringList out;
    // `task` is a prefix: "net" selects netcommon and netprivate, null all twelve. A difference of
    // 0.0000005 passes as rounding, one of 0.00001 is reported.
    for (const Pair& p : pairs)
        if ((!task || QLatin1String(p.name).startsWith(QLatin1String(task))) &&
            std::abs(p.shown - p.full) > 1e-6)
            out << QStringLiteral("%1 %2 instead of %3")
                       .arg(QLatin1String(p.name))
                       .arg(p.shown, 0, 'f', 6)
                       .arg(p.full, 0, 'f', 6);
    return out.join(QStringLiteral(", "));
}

void Type(QWidget* spin, const QString& text) {
    spin->setFocus();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(spin)) box->selectAll();
    QTest::keyClicks(spin, text);
}

void Leave(QWidget* control) {
    QTest::keyClick(control, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void SetAccessibleValue(QWidget* spin, int value) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(spin);
    QVERIFY(a && a->valueInterface());
    a->valueInterface()->setCurrentValue(value);
    QCoreApplication::processEvents();
}

// `window` stays null when the start or the opening fails. Spin, Enabled and Type dereference it,
// so a test checks it first.
OpenedTask::OpenedTask(NodeType config, int task) : started(Start(config)) {
    if (started) window = Open(task);
}

TaskWindow* OpenedTask::Open(int task) const {
    TaskWindow* w = started->program->commands().OpenTask(task);
    return w && QTest::qWaitForWindowActive(w) ? w : nullptr;
}

void OpenedTask::Enter(int task, int n, int value) {
    window = Open(task);
    if (!window) return;
    Type(n, QString::number(value));
    Leave(Spin(n));
}

SpinButton* OpenedTask::Spin(int n) const {
    return window->dialog()->Spin(n);
}

bool OpenedTask::Enabled(int n) const {
    return Spin(n)->isEnabled() && window->dialog()->Label(n)->isEnabled();
}

void OpenedTask::Type(int n, const QString& text) const {
    // The qualification reaches the free function, which the member of the same name hides.
    test::Type(Spin(n), text);
}

void OpenedTask::TypeAndLeave(int n, const QString& text) const {
    Type(n, text);
    Leave(Spin(n));
}

bool SetMainWindowMinimised(Program& p, bool minimised) {
    QWidget* main = p.windows().mainWindow();
    // Minimising a window the window manager has not yet put on the screen is forgotten as
    // it maps the window.
    if (minimised && !WaitUntilShown(main)) return false;
    main->setWindowState(minimised ? Qt::WindowMinimized : Qt::WindowNoState);
    if (!QTest::qWaitFor([main, minimised] { return main->isMinimized() == minimised; })) return false;
    if (!minimised) return WaitUntilShown(main);
    // The toolkit reports the new state at once; a window manager minimises the window later
    // and takes it off the screen (the offscreen platform has no window manager and leaves it
    // on). A restore asked for before that would be overtaken by it.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
    return QTest::qWaitFor([main] { return !main->windowHandle()->isExposed(); });
}

bool WaitUntilShown(QWidget* w) {
    return w && w->isVisible() && QTest::qWaitForWindowExposed(w);
}

bool WaitUntilGone(QWidget* w) {
    // The widget reports itself hidden at once, while its native window may stay exposed for a
    // moment, so both are polled. A null widget counts as gone.
    return !w || QTest::qWaitFor([w] {
        return !w->isVisible() && !(w->windowHandle() && w->windowHandle()->isExposed());
    });
}

StandardErrorCapture::StandardErrorCapture() {
    // Text still buffered belongs to the old destination, so it is flushed before the descriptor
    // is switched.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    char name[] = "/tmp/kalmir-stderr-XXXXXX";
    file_ = ::mkstemp(name);
    // The file is unlinked at once and lives on through its descriptor, so nothing stays behind in
    // /tmp, even after a crash.
    if (file_ >= 0) {
        ::unlink(name);
        ::dup2(file_, STDERR_FILENO);
    }
}

StandardErrorCapture::~StandardErrorCapture() {
    std::fflush(stderr);
    if (saved_ >= 0) {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    if (file_ >= 0) ::close(file_);
}

QStringList StandardErrorCapture::lines() const {
    std::fflush(stderr);
    QByteArray text;
    char buffer[4096];
    // pread keeps its own offset and leaves the file position alone, at which standard error goes
    // on writing. The lines can therefore be read repeatedly during a capture.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(file_, buffer, sizeof buffer, at);
        if (n <= 0) break;
        text.append(buffer, n);
        at += n;
    }
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PinFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not depend on the resolution of the screen, as one in points would.
    f.setPixelSize(12);
    QApplication::setFont(f);
}

}  // namespace kalmir::gui::test
