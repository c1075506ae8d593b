#include "gui_fixture.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "config_texts.h"
#include "help_library.h"
#include "window_geometry.h"

namespace kalmir::gui::test {

int RecordingResponder::Respond(const MessageRequest& r) {
    shown.append(r);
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
                auto handle = std::move(expected_.front().handle);
                expected_.pop_front();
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
    QVERIFY2(button, qPrintable(objectName));
    button->click();
}

namespace {

std::unique_ptr<StartedProgram> StartProgram(const QString& file, int config, bool keepSettings,
                                             const std::function<void(QDialog*)>& inConfigDialog,
                                             const QString& helpLibrary,
                                             const std::function<void(StartedProgram&)>& beforeStartUp) {
    if (!keepSettings) UserSettings()->clear();
    auto s = std::make_unique<StartedProgram>();
    s->modals.Expect(QStringLiteral("product_info"), [](QDialog* d) { d->accept(); });
    if (config != 0) {
        const int radio = FindConfigText(static_cast<std::uint16_t>(config))->radioButton;
        s->modals.Expect(QStringLiteral("dialog_19000"), [radio, inConfigDialog](QDialog* d) {
            if (inConfigDialog) inConfigDialog(d);
            Click(d, QStringLiteral("radio_%1").arg(radio));
            Click(d, QStringLiteral("button_19075"));
        });
    }
    if (beforeStartUp) beforeStartUp(*s);
    SetHelpLibraryPath(helpLibrary.isEmpty() ? QStringLiteral(KALMIR_TEST_HELP_LIBRARY) : helpLibrary);
    s->program = std::make_unique<Program>();
    StartedProgram* raw = s.get();
    s->program->SetExitHandler([raw] { ++raw->exits; });
    if (!s->program->StartUp(file)) return nullptr;
    return s;
}

}  // namespace

std::unique_ptr<StartedProgram> Start(int config, bool keepSettings,
                                      std::function<void(QDialog*)> inConfigDialog,
                                      const QString& helpLibrary) {
    return StartProgram({}, config, keepSettings, inConfigDialog, helpLibrary, {});
}

std::unique_ptr<StartedProgram> StartWithFile(const QString& file, int config, bool keepSettings,
                                              std::function<void(StartedProgram&)> beforeStartUp) {
    return StartProgram(file, config, keepSettings, {}, {}, beforeStartUp);
}

void PinFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    QApplication::setFont(f);
}

}  // namespace kalmir::gui::test
