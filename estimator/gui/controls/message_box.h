#pragma once
// Every message box of the program goes through DisplayMsgBox or its plain sibling
// MessageBox, and both through one replaceable responder: the program shows a real dialog;
// a test installs a recorder that answers as scripted and keeps every box it was shown.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace kalmir::gui {

// Style bits of a message box: buttons, icon, modality.
enum MsgStyle : std::uint32_t {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_RETRYCANCEL = 0x0002,
    MB_ABORTRETRYIGNORE = 0x0003,
    MB_YESNO = 0x0004,
    MB_YESNOCANCEL = 0x0005,
    MB_CANCEL = 0x0006,
    MB_ENTER = 0x0007,
    MB_ENTERCANCEL = 0x0008,
    // The program's own: Save, Discard and Cancel, before unsaved values would be replaced.
    MB_SAVEDISCARDCANCEL = 0x0009,
    MB_BUTTONS = 0x000F,
    MB_ICONQUESTION = 0x0010,
    MB_ICONEXCLAMATION = 0x0020,
    MB_WARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x0030,
    MB_INFORMATION = MB_ICONASTERISK,
    MB_ICONHAND = 0x0040,
    MB_ERROR = MB_ICONHAND,
    MB_ICONS = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,  // the button that Enter presses: the first, second or third
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFBUTTON3 = 0x0200,
    MB_DEFBUTTONS = 0x0300,
    MB_SYSTEMMODAL = 0x1000,
    MB_HELP = 0x2000,
    MB_MOVEABLE = 0x4000,
};

// The button that ended a box.
enum MsgResult : int {
    MBID_OK = 1,
    MBID_CANCEL = 2,
    MBID_ABORT = 3,
    MBID_RETRY = 4,
    MBID_IGNORE = 5,
    MBID_YES = 6,
    MBID_NO = 7,
    MBID_ENTER = 9,
    MBID_SAVE = 10,
    MBID_DISCARD = 11,
};

struct MessageRequest {
    QString text;
    QString title;
    int id = 0;  // box identifier; the help system maps it to a panel
    std::uint32_t style = 0;
    bool alarm = false;        // the error alarm sounds before the box shows
    QWidget* owner = nullptr;  // nullptr: the desktop
    // What a screen reader tells after the text, which the box does not show: what the
    // program did about it, when the focus has already moved on.
    QString description;
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual int Respond(const MessageRequest& request) = 0;
};

// Installs `responder` (not owned); nullptr restores the dialog the program shows.
void SetMessageResponder(MessageResponder* responder);

// The styles the message layer shows: OK, OK and Cancel, Yes and No, Yes, No and Cancel,
// Save, Discard and Cancel, each with or without a Help button, any icon, the default on one
// of the buttons, system modal and moveable. Any other style (Retry, Abort, Enter buttons,
// unknown bits, a default button the box does not have) is refused: it stops a debug build
// and warns in a release build, which then shows the box with OK.
bool MessageStyleSupported(std::uint32_t style);

// What the Help button of a box (style MB_HELP) and F1 in any box do: ask for the help of the
// box's identifier, with the box as the window help is asked from. The help system installs
// it; without one the Help button has no effect, as when help could not be created.
using MessageHelp = std::function<void(int id, QWidget* box)>;
void SetMessageHelp(MessageHelp help);
// The help of box `id`, as the Help button asks for it.
void RequestMessageHelp(int id, QWidget* box);

// Sounds the error alarm, then shows the box with the system-modal style added.
int DisplayMsgBox(QWidget* parent, QWidget* owner, const QString& text, const QString& title, int id,
                  std::uint32_t style);

// A plain box: text, title, identifier and style as given, and the description that a
// screen reader adds to its text.
int MessageBox(QWidget* owner, const QString& text, const QString& title, int id, std::uint32_t style,
               bool alarm = false, const QString& description = {});

}  // namespace kalmir::gui
