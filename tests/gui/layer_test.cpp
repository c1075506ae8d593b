// The window-system layer: the spin button, the template builder, menus and accelerators,
// and the message-box responder.

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "app/menus.h"
#include "controls/dialog_builder.h"
#include "controls/spin_button.h"
#include "gui_fixture.h"
#include "string_table.h"

using namespace kalmir;
using namespace kalmir::gui;
using Notify = SpinButton::Notify;

// Exercises the window-system layer from outside: each test builds real widgets, menus or message
// boxes, sends them keystrokes, clicks or calls, and compares the notifications, commands or
// answers that come back. The test class has no fields, so a test depends on no other test, only
// on the font pinned at the start. Most tests build just the piece under test, and only the exit
// question starts the whole program. A small recorder collects spin button notifications, while
// message boxes are answered either by a recording responder or by a driver that presses keys in
// the real dialog. The metatype lets lists of notification codes travel as test data columns.
Q_DECLARE_METATYPE(kalmir::gui::SpinButton::Notify)

class LayerTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The font must be fixed before any text is
    // measured, because the check of text against template widths holds only for that font.
    void initTestCase() { test::PinFont(); }

    // Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter once
    // for each row, so the two must be renamed together.
    void spinButtonReportsEveryKindOfChange_data();
    void spinButtonReportsEveryKindOfChange();
    void typedValueOutsideLimitsStaysUntilChecked();
    void limitsPullTheValueInOnlyWhenAsked();
    void focusGainedAndLostAreReported();
    void screenReaderIsToldTheFieldsOwnLimits();

    void builderPlacesControlsInDialogUnitsFromTheBottom();
    void builderNamesLabelsAndPairsThemWithTheirFields();
    void builderGroupsRadioButtonsAndMarksMnemonics();
    void everyTemplateTextShowsWhole();

    void menuItemsAreAddressedByIdentifier();
    void checkMarksChangeOnlyByTheProgram();
    void acceleratorsSendTheirCommands();

    void responderSeesEveryBoxWithItsStyle();
    void enterPressesTheDefaultButtonOfTheStyle_data();
    void enterPressesTheDefaultButtonOfTheStyle();
    void escapeAnswersWithTheBoxsWayOut_data();
    void escapeAnswersWithTheBoxsWayOut();
    void exitQuestionAnswersNoToEnter();
    void onlyTheStylesTheProgramUsesAreShown_data();
    void onlyTheStylesTheProgramUsesAreShown();
    void aRefusedStyleIsNotShownSilently();
};

namespace {

// Collects the notifications of one spin button.
struct Recorder {
    // The lambda writes into this object through its captured pointer, so a recorder must stay
    // where it was built. The destructor cuts the connection because the spin button outlives the
    // recorder in these tests and could still notify while its window is torn down.
    explicit Recorder(SpinButton* s) {
        connection = QObject::connect(s, &SpinButton::notified, [this, s](int id, Notify code) {
            // Inside a lambda a failed QCOMPARE returns from the lambda only. The failure is
            // recorded and that notification is left out of the lists, but the test body carries
            // on.
            QCOMPARE(id, s->id());
            codes.append(code);
            values.append(s->currentValue());
        });
    }
    ~Recorder() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    QList<Notify> codes;
    QList<int> values;
};

}  // namespace

void LayerTest::spinButtonReportsEveryKindOfChange_data() {
    QTest::addColumn<int>("start");
    // The action is a small command language that the test takes apart: "set N" is a call by the
    // program, "up" and "down" are arrow keys, and anything else is read as "type N". The number
    // is cut off by position, after 4 characters for "set " and after 5 for "type ".
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<Notify>>("codes");
    QTest::addColumn<int>("value");
    QTest::newRow("value set by the program") << 5 << "set 7" << QList{Notify::Change} << 7;
    // A Change notification is therefore no proof that the value differs from the one before.
    QTest::newRow("the same value set again still reports") << 5 << "set 5" << QList{Notify::Change} << 5;
    QTest::newRow("up arrow") << 5 << "up" << QList{Notify::UpArrow} << 6;
    QTest::newRow("down arrow") << 5 << "down" << QList{Notify::DownArrow} << 4;
    // At a limit the arrow key must be silent as well as without effect, so the expected list is
    // empty and not a list with UpArrow in it.
    QTest::newRow("no step above the upper limit") << 10 << "up" << QList<Notify>{} << 10;
    QTest::newRow("no step below the lower limit") << 2 << "down" << QList<Notify>{} << 2;
    QTest::newRow("typed digit") << 5 << "type 8" << QList{Notify::Change} << 8;
}

void LayerTest::spinButtonReportsEveryKindOfChange() {
    QFETCH(int, start);
    QFETCH(QString, action);
    QFETCH(QList<Notify>, codes);
    QFETCH(int, value);
    QWidget window;
    auto* spin = new SpinButton(548, &window);
    // The order of this set-up matters. Limits come before the value because setLimits pulls a
    // value outside them in, and the recorder is made last so that the changes and the focus gain
    // of the set-up are not counted.
    spin->setLimits(2, 10);
    spin->setCurrentValue(start);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    Recorder rec(spin);
    if (action.startsWith(QLatin1String("set "))) {
        spin->setCurrentValue(action.mid(4).toInt());
    } else if (action == QLatin1String("up")) {
        QTest::keyClick(spin, Qt::Key_Up);
    } else if (action == QLatin1String("down")) {
        QTest::keyClick(spin, Qt::Key_Down);
    } else {
        // With the old text selected the typed digit replaces it. Otherwise the 8 would be added
        // to the 5 and the field would not read 8.
        spin->selectAll();
        QTest::keyClicks(spin, action.mid(5));
    }
    QCOMPARE(rec.codes, codes);
    QCOMPARE(spin->currentValue(), value);
    QCOMPARE(spin->objectName(), QStringLiteral("spin_548"));
    QVERIFY(spin->alignment() & Qt::AlignRight);
}

void LayerTest::typedValueOutsideLimitsStaysUntilChecked() {
    QWidget window;
    auto* spin = new SpinButton(502, &window);
    spin->setLimits(50, 9999);
    spin->setCurrentValue(100);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    spin->selectAll();
    // 10 lies below the lower limit of 50 and is still accepted, since a user typing 100 has to
    // pass through it.
    QTest::keyClicks(spin, QStringLiteral("10"));
    QCOMPARE(spin->currentValue(), 10);
    // Nothing is selected this time, so the zeros are appended to the 10 and give 100000, well
    // above the upper limit of 9999.
    QTest::keyClicks(spin, QStringLiteral("0000"));
    QCOMPARE(spin->currentValue(), 100000);
    QCOMPARE(spin->upperLimit(), 9999);
    QTest::keyClick(spin, Qt::Key_Down);  // an arrow step lands inside the limits
    // One step down from 100000 would be 99999, still too high, so the expected result is the
    // limit itself.
    QCOMPARE(spin->currentValue(), 9999);
}

void LayerTest::limitsPullTheValueInOnlyWhenAsked() {
    SpinButton spin(510);
    spin.setLimits(0, 100);
    spin.setCurrentValue(80);
    Recorder rec(&spin);
    // overrideLimits moves the limits only: 80 stays although the upper limit is now 50, and
    // nothing is reported. setLimits with the same numbers then pulls the value to 50 and reports
    // one Change.
    spin.overrideLimits(0, 50);
    QCOMPARE(spin.currentValue(), 80);
    QVERIFY(rec.codes.isEmpty());
    spin.setLimits(0, 50);
    QCOMPARE(spin.currentValue(), 50);
    QCOMPARE(rec.codes, QList<Notify>{Notify::Change});
    spin.setLimits(60, 70);
    QCOMPARE(spin.currentValue(), 60);
    QCOMPARE(spin.lowerLimit(), 60);
    QCOMPARE(spin.upperLimit(), 70);
}

void LayerTest::focusGainedAndLostAreReported() {
    QWidget window;
    auto* first = new SpinButton(549, &window);
    auto* second = new SpinButton(551, &window);
    second->move(0, 40);
    first->setLimits(0, 10);
    second->setLimits(0, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    // The recorders start after the first field has the focus, so its own SetFocus is not in the
    // list and the Tab key accounts for everything recorded.
    Recorder a(first), b(second);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(a.codes, QList<Notify>{Notify::KillFocus});
    QCOMPARE(b.codes, QList<Notify>{Notify::SetFocus});
}

// What may be typed is far wider than the field's limits; a screen reader hears the limits.
void LayerTest::screenReaderIsToldTheFieldsOwnLimits() {
    QWidget window;
    auto* spin = new SpinButton(518, &window);
    spin->setAccessibleName(QStringLiteral("PIU trace buff (num)"));
    spin->setLimits(2, 255);
    spin->setCurrentValue(4);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(spin);
    // QVERIFY leaves the test on failure, which protects the calls through these pointers below.
    QVERIFY(a && a->valueInterface() && a->textInterface());
    QCOMPARE(a->role(), QAccessible::SpinBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("PIU trace buff (num)"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("From 2 to 255"));
    QCOMPARE(a->valueInterface()->minimumValue().toInt(), 2);
    QCOMPARE(a->valueInterface()->maximumValue().toInt(), 255);
    QCOMPARE(a->valueInterface()->currentValue().toInt(), 4);
    QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), QStringLiteral("4"));
    // The accessible interface fetched earlier is kept and asked again: it has to report the
    // limits in force at the moment of the question, not those at its creation.
    spin->overrideLimits(0, 8);  // limits that follow another field
    QCOMPARE(a->valueInterface()->maximumValue().toInt(), 8);
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("From 0 to 8"));
    Recorder rec(spin);
    a->valueInterface()->setCurrentValue(6);  // set by the screen reader, as a user's edit
    QCOMPARE(spin->currentValue(), 6);
    QCOMPARE(rec.codes, QList<Notify>{Notify::Change});
}

namespace {

// The rows give identifier, kind, text, left edge, bottom edge, width, height and flags, in dialog
// units. CF_GROUP starts a new radio group, so 11 and 12 belong together and 13 stands alone. The
// tests below compute their expected numbers from these rows, so a changed row changes them too.
constexpr ControlTemplate kMadeUp[] = {
    {848, ControlKind::Static, {}, 4, 30, 80, 10, CF_NONE},
    {548, ControlKind::SpinButton, {}, 90, 30, 40, 12, CF_TABSTOP},
    {11, ControlKind::RadioButton, "~Yes", 4, 14, 30, 12, CF_GROUP},
    {12, ControlKind::RadioButton, "N~o", 40, 14, 30, 12, CF_NONE},
    {13, ControlKind::RadioButton, "A && B", 80, 14, 30, 12, CF_GROUP},
    {14, ControlKind::PushButton, "~OK", 4, 0, 40, 12, CF_DEFAULT},
    {15, ControlKind::Static, "right", 50, 0, 40, 10, CF_ALIGN_RIGHT},
};
constexpr DialogTemplate kMadeUpDialog{1, "Made up", 0, 0, 140, 44, true, kMadeUp};

}  // namespace

void LayerTest::builderPlacesControlsInDialogUnitsFromTheBottom() {
    QWidget w;
    CharMetrics m;
    m.cxChar = 8;
    m.cyChar = 16;  // a dialog unit is 2 pixels each way
    // Horizontally a unit is a quarter of cxChar, 8 / 4 = 2 pixels, and vertically an eighth of
    // cyChar, 16 / 8 = 2. The template's 140 by 44 units thus become 280 by 88 pixels.
    const DialogControls c = BuildDialog(kMadeUpDialog, &w, m);
    QCOMPARE(c.size(), QSize(280, 88));
    // Templates measure upwards from the bottom edge and Qt downwards from the top, so the top is
    // the dialog height less the control's upper edge. Control 848 reaches 30 + 10 = 40 units,
    // which puts its top at 88 - 80 = 8 pixels.
    QCOMPARE(c.control(848)->geometry(), QRect(8, 88 - 2 * 40, 160, 20));
    QCOMPARE(c.control(548)->geometry(), QRect(180, 88 - 2 * 42, 80, 24));
    QCOMPARE(c.control(14)->geometry(), QRect(8, 88 - 24, 80, 24));
    QVERIFY(c.as<QLabel>(15)->alignment() & Qt::AlignRight);

    // A task dialog has no size of its own: it holds its controls with a margin.
    constexpr DialogTemplate unsized{2, "", 0, 0, 0, 0, false, kMadeUp};
    // The furthest right edge is that of control 548, 90 + 40 = 130, and the highest upper edge is
    // also its own, 30 + 12 = 42. Each gets a margin of 5 units.
    QCOMPARE(TemplateSize(unsized).cx, 130 + 5);
    QCOMPARE(TemplateSize(unsized).cy, 42 + 5);
}

void LayerTest::builderNamesLabelsAndPairsThemWithTheirFields() {
    QWidget w;
    const DialogControls c = BuildDialog(kMadeUpDialog, &w, MeasureFont(w.font()));
    auto* label = w.findChild<QLabel*>(QStringLiteral("static_848"));
    auto* spin = w.findChild<SpinButton*>(QStringLiteral("spin_548"));
    QVERIFY(label && spin);
    const QString text = QString::fromUtf8(LoadString(248).data(), static_cast<int>(LoadString(248).size()));
    QVERIFY(!text.isEmpty());
    QCOMPARE(label->text(), text);
    // The buddy link sends the label's mnemonic to the field, and the same text becomes the
    // field's accessible name, so a screen reader announces the field by its label.
    QCOMPARE(label->buddy(), spin);
    QCOMPARE(spin->accessibleName(), text);
}

void LayerTest::builderGroupsRadioButtonsAndMarksMnemonics() {
    QWidget w;
    const DialogControls c = BuildDialog(kMadeUpDialog, &w, MeasureFont(w.font()));
    auto* yes = c.as<QRadioButton>(11);
    auto* no = c.as<QRadioButton>(12);
    auto* other = c.as<QRadioButton>(13);
    QCOMPARE(yes->text(), QStringLiteral("&Yes"));
    QCOMPARE(no->text(), QStringLiteral("N&o"));
    // Qt reads a single ampersand as a mnemonic mark and a double one as a literal ampersand. Both
    // ampersands of the template text are literal, so each is doubled and two become four.
    QCOMPARE(other->text(), QStringLiteral("A &&&& B"));
    QCOMPARE(c.as<QPushButton>(14)->text(), QStringLiteral("&OK"));
    yes->click();
    other->click();
    QVERIFY(yes->isChecked());  // a different group
    no->click();
    QVERIFY(!yes->isChecked());
    QVERIFY(other->isChecked());
}

// With the pinned font every fixed text and every field label fits the width its template
// gives it.
void LayerTest::everyTemplateTextShowsWhole() {
    QWidget w;
    const CharMetrics m = MeasureFont(w.font());
    for (const DialogTemplate* t : DialogTemplates()) {
        const DialogControls c = BuildDialog(*t, &w, m);
        // Labels and buttons are the controls with text to measure. For any other kind the text
        // stays empty and the control is skipped.
        for (const auto& [id, control] : c.all()) {
            QString text;
            int room = control->width();
            if (auto* label = qobject_cast<QLabel*>(control)) {
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                // The mnemonic mark takes no width on screen, so it is removed before measuring.
                text = button->text().remove(QLatin1Char('&'));
                if (qobject_cast<QRadioButton*>(control))
                    room -= button->iconSize().width() + 8;
                else
                    room -= 8;
            }
            if (text.isEmpty()) continue;
            const int need = control->fontMetrics().horizontalAdvance(text);
            QVERIFY2(need <= room, qPrintable(QStringLiteral("dialog %1 control %2 \"%3\": %4 > %5")
                                                  .arg(t->id)
                                                  .arg(id)
                                                  .arg(text)
                                                  .arg(need)
                                                  .arg(room)));
        }
        // All dialogs are built on the same parent, so the controls of one must go before the next
        // is built. Only direct children are deleted, because each takes its own children with it
        // and a full list would delete those twice. The control set still points at the deleted
        // widgets and must not be used after this.
        qDeleteAll(w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    }
}

void LayerTest::menuItemsAreAddressedByIdentifier() {
    QMainWindow window;
    QList<int> commands;
    MenuSet menus(&window, 10000, 10000, [&](int id) { commands.append(id); });
    auto* item = window.findChild<QAction*>(QStringLiteral("menu_10033"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Storage &breakdown..."));
    QCOMPARE(menus.item(10033), item);
    QCOMPARE(window.menuBar()->actions().size(), 5);
    QCOMPARE(window.menuBar()->actions().at(1)->text(), QStringLiteral("&Edit"));
    menus.Enable(10021, false);
    QVERIFY(!menus.IsEnabled(10021));
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("menu_10021"))->isEnabled());
    item->trigger();
    QCOMPARE(commands, QList<int>{10033});
}

void LayerTest::checkMarksChangeOnlyByTheProgram() {
    QMainWindow window;
    QList<bool> seen;
    // The callback needs the menu set that is being constructed, so it captures this pointer by
    // reference and reads it only when a command arrives, after the assignment below.
    MenuSet* menus = nullptr;
    menus = new MenuSet(&window, 11000, 11000, [&](int) { seen.append(menus->IsChecked(10032)); });
    menus->Check(10032, true);
    // Triggering an ordinary checkable QAction flips its mark. Here the mark has to stay on
    // through the trigger, since changing it is left to Check.
    menus->item(10032)->trigger();
    QCOMPARE(seen, QList<bool>{true});  // the command sees the mark as it was
    QVERIFY(menus->IsChecked(10032));
    menus->Check(10032, false);
    QVERIFY(!menus->IsChecked(10032));
}

void LayerTest::acceleratorsSendTheirCommands() {
    QMainWindow window;
    QList<int> commands;
    MenuSet menus(&window, 11000, 11000, [&](int id) { commands.append(id); });
    auto* spin = new SpinButton(549, &window);
    // The focused field receives the keys first and steps on the arrows itself. Handing it the
    // menu set's keys lets combinations such as Ctrl+Up arrive as commands, here 2222, instead.
    spin->setWindowKeys(menus.accelKeys());
    window.setCentralWidget(spin);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_PageUp);
    QTest::keyClick(spin, Qt::Key_PageDown);
    QTest::keyClick(spin, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(commands, (QList<int>{2222, 3333, 4444, 5555, 6666, 7777}));
    QCOMPARE(AccelKey(FindAccelTable(10000)->entries[0]), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter));
}

void LayerTest::responderSeesEveryBoxWithItsStyle() {
    test::RecordingResponder boxes;
    // The answers are queued before the boxes appear and are used in order: Yes for the question,
    // then OK for the alarm box.
    boxes.Expect(MBID_YES);
    boxes.Expect(MBID_OK);
    QCOMPARE(MessageBox(nullptr, QStringLiteral("question"), QStringLiteral("title"), 0,
                        MB_YESNO | MB_ICONQUESTION),
             int(MBID_YES));
    QCOMPARE(DisplayMsgBox(nullptr, nullptr, QStringLiteral("text"), QStringLiteral("t2"), 4711, MB_OK),
             int(MBID_OK));
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].style, std::uint32_t(MB_YESNO | MB_ICONQUESTION));
    QVERIFY(!boxes.shown[0].alarm);
    QCOMPARE(boxes.shown[1].id, 4711);
    // The caller passed only MB_OK. The system-modal bit and the alarm are expected from
    // DisplayMsgBox, while the plain MessageBox above must show no alarm.
    QCOMPARE(boxes.shown[1].style, std::uint32_t(MB_SYSTEMMODAL));
    QVERIFY(boxes.shown[1].alarm);
    QVERIFY(boxes.unexpected.isEmpty());
}

void LayerTest::enterPressesTheDefaultButtonOfTheStyle_data() {
    // Qt Test requires the fetched type to match the column type exactly, which is why each style
    // and answer is cast in the rows.
    QTest::addColumn<std::uint32_t>("style");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes and no") << std::uint32_t(MB_YESNO) << int(MBID_YES);
    QTest::newRow("yes and no, no the default") << std::uint32_t(MB_YESNO | MB_DEFBUTTON2) << int(MBID_NO);
    QTest::newRow("ok and cancel, cancel the default")
        << std::uint32_t(MB_OKCANCEL | MB_DEFBUTTON2) << int(MBID_CANCEL);
    QTest::newRow("ok") << std::uint32_t(MB_OK) << int(MBID_OK);
    QTest::newRow("save, discard and cancel") << std::uint32_t(MB_SAVEDISCARDCANCEL) << int(MBID_SAVE);
}

// The program's own boxes: Enter presses the button the style names as the default.
void LayerTest::enterPressesTheDefaultButtonOfTheStyle() {
    QFETCH(std::uint32_t, style);
    QFETCH(int, answer);
    test::ModalDriver modals;
    QString defaultText;
    // The handler is registered first because MessageBox returns only once the box is answered, so
    // the key press has to happen while that call is running.
    modals.Expect(QStringLiteral("message_box"), [&defaultText](QDialog* box) {
        // Starting from the first button keeps the pointer valid when no button is marked as
        // default.
        auto* def = box->findChildren<QPushButton*>().constFirst();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isDefault()) def = b;
        defaultText = def->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(MessageBox(nullptr, QStringLiteral("text"), QStringLiteral("title"), 0, style), answer);
    QVERIFY(modals.allSeen());
    QVERIFY(modals.unexpected.isEmpty());
    QVERIFY(!defaultText.isEmpty());
}

void LayerTest::escapeAnswersWithTheBoxsWayOut_data() {
    QTest::addColumn<std::uint32_t>("style");
    QTest::addColumn<int>("answer");
    // This box has no Cancel button, so Escape has to give the answer that does not go ahead, No.
    QTest::newRow("yes and no") << std::uint32_t(MB_YESNO) << int(MBID_NO);
    QTest::newRow("save, discard and cancel: neither saves nor discards")
        << std::uint32_t(MB_SAVEDISCARDCANCEL | MB_HELP) << int(MBID_CANCEL);
}

void LayerTest::escapeAnswersWithTheBoxsWayOut() {
    QFETCH(std::uint32_t, style);
    QFETCH(int, answer);
    test::ModalDriver modals;
    modals.Expect(QStringLiteral("message_box"), [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QCOMPARE(MessageBox(nullptr, QStringLiteral("text"), QStringLiteral("title"), 0, style), answer);
    QVERIFY(modals.allSeen());
}

void LayerTest::exitQuestionAnswersNoToEnter() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    SetMessageResponder(nullptr);  // the program's own box, not the recorder
    s->modals.Expect(QStringLiteral("message_box"),
                     [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); });
    // Closing the main window raises the exit question. Enter must land on No, so the close is
    // refused: no exit is counted and the window stays visible.
    s->program->windows().mainWindow()->close();
    QVERIFY(s->modals.allSeen());
    QCOMPARE(s->exits, 0);
    QVERIFY(s->program->windows().mainWindow()->isVisible());
}

void LayerTest::onlyTheStylesTheProgramUsesAreShown_data() {
    QTest::addColumn<std::uint32_t>("style");
    QTest::addColumn<bool>("shown");
    QTest::newRow("range message") << std::uint32_t(0x5020) << true;
    QTest::newRow("DIRSIZE message") << std::uint32_t(0x4020) << true;
    QTest::newRow("exit question") << std::uint32_t(MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE | MB_DEFBUTTON2)
                                   << true;
    QTest::newRow("ok, warning and help")
        << std::uint32_t(MB_OK | MB_WARNING | MB_HELP | MB_MOVEABLE) << true;
    QTest::newRow("ok, cancel and help") << std::uint32_t(MB_OKCANCEL | MB_HELP) << true;
    QTest::newRow("yes, no and cancel, the third the default")
        << std::uint32_t(MB_YESNOCANCEL | MB_DEFBUTTON3) << true;
    QTest::newRow("information, error") << std::uint32_t(MB_OK | MB_INFORMATION) << true;
    QTest::newRow("save, discard and cancel, with help")
        << std::uint32_t(MB_SAVEDISCARDCANCEL | MB_HELP | MB_ICONEXCLAMATION) << true;
    QTest::newRow("retry and cancel") << std::uint32_t(MB_RETRYCANCEL) << false;
    QTest::newRow("abort, retry, ignore") << std::uint32_t(MB_ABORTRETRYIGNORE) << false;
    QTest::newRow("cancel alone") << std::uint32_t(MB_CANCEL) << false;
    QTest::newRow("enter") << std::uint32_t(MB_ENTER) << false;
    QTest::newRow("enter and cancel") << std::uint32_t(MB_ENTERCANCEL) << false;
    // A default position beyond the number of buttons is refused: a box with OK alone has no
    // second button to make the default.
    QTest::newRow("a second default of a single button") << std::uint32_t(MB_OK | MB_DEFBUTTON2) << false;
    QTest::newRow("an unknown bit") << std::uint32_t(MB_OK | 0x8000) << false;
}

void LayerTest::onlyTheStylesTheProgramUsesAreShown() {
    QFETCH(std::uint32_t, style);
    QFETCH(bool, shown);
    QCOMPARE(MessageStyleSupported(style), shown);
}

// A style the layer does not show stops a debug build; a release build says so.
void LayerTest::aRefusedStyleIsNotShownSilently() {
#ifdef QT_NO_DEBUG
    test::RecordingResponder boxes;
    boxes.Expect(MBID_OK);
    // The expected warning has to be announced before the call that causes it, and the test fails
    // if it never arrives. The number in the text is the refused style in hexadecimal.
    QTest::ignoreMessage(QtWarningMsg, "message box style 0x0002 is not implemented; shown with OK");
    QCOMPARE(MessageBox(nullptr, QStringLiteral("text"), QStringLiteral("title"), 0, MB_RETRYCANCEL),
             int(MBID_OK));
#else
    // Here the refused style would end the test process, so the test is reported as skipped and
    // not as passed.
    QSKIP("a debug build stops at a refused style");
#endif
}

// The macro supplies main and creates the application object that widgets need before any test
// runs. The class is declared in a source file, so its generated meta-object code has to be
// included below it.
QTEST_MAIN(LayerTest)
#include "layer_test.moc"
