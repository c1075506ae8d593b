// Window positions and sizes remembered between runs, and never restored off the screens.
// Runs on two screens side by side: "left" (0, 0, 1280 x 800) and "right" (1280, 0, 1024 x 768).

#include "app/window_geometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "app/main_window.h"
#include "config_texts.h"
#include "controls/message_box.h"
#include "controls/spin_button.h"
#include "controls/window_placement.h"
#include "gui_fixture.h"
#include "help/help_library.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

// The same layout as the two screens the run uses, but written out, so the clamp cases work on
// fixed numbers. The areas touch: the left one ends at x 1279 and the right one starts at 1280.
// The right one is 32 pixels shorter, which the case below its bottom edge relies on.
const QList<QRect> kAreas = {QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};

// Whether the frame lies wholly inside the available area of one of today's screens.
bool OnAScreen(const QWidget* w) {
    // The frame, title bar and borders included, has to fit in one single area; touching its edge
    // still counts as inside. A window lying across both screens fails, since neither area
    // contains it alone.
    for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().contains(w->frameGeometry())) return true;
    return false;
}

// Ends the program as the user does: the exit question answered Yes.
void Exit(gui::test::StartedProgram& s) {
    // The answer is queued before the request, because the question comes up while RequestExit
    // runs.
    s.boxes.Expect(MBID_YES);
    QVERIFY(s.program->RequestExit());
    QCOMPARE(s.exits, 1);
}

}  // namespace

// Covers remembered places at two levels. The clamp cases call ClampToAreas with plain rectangles,
// while the others run the program against stored "windows/<name>/position" and "/size" entries
// and look at where its windows come up. Cases that store settings first clear the old ones, then
// pass true to Start so that the run reads what they stored.
class WindowGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        gui::test::PinFont();
        // Qt Test runs no case once initTestCase has failed, so a run with the wrong number of
        // screens stops here instead of failing case by case.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void clampKeepsTheFrameOnAScreen_data();
    void clampKeepsTheFrameOnAScreen();
    void placesAndSizesComeBackOnTheNextRun();
    void aPlaceOffTodaysScreensIsBroughtBack();
    void aWindowNeverShownKeepsItsPlace();
    void aTinyRememberedSizeStillShowsTheWindow_data();
    void aTinyRememberedSizeStillShowsTheWindow();
};

void WindowGeometryTest::clampKeepsTheFrameOnAScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("sizable");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("expected");
    const QSize none(0, 0);
    QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << true << none << QRect(100, 100, 400, 300);
    // The frame covers x 1100 to 1499: 180 columns on the left screen and 220 on the right. The
    // larger share decides, and x moves up to 1280, the right screen's edge.
    QTest::newRow("mostly on the right screen goes there")
        << QRect(1100, 100, 400, 300) << false << none << QRect(1280, 100, 400, 300);
    // Here 280 columns are on the left screen and 120 on the right, so the frame stays left and is
    // pushed back to 1280 - 400 = 880.
    QTest::newRow("mostly on the left screen stays there")
        << QRect(1000, 100, 400, 300) << false << none << QRect(880, 100, 400, 300);
    // The bottom would be at 900 on a screen 768 high, so y becomes 768 - 300 = 468; x already
    // fits and is kept.
    QTest::newRow("below the shorter right screen comes up")
        << QRect(1300, 600, 300, 300) << false << none << QRect(1300, 468, 300, 300);
    QTest::newRow("above and left of everything")
        << QRect(-300, -200, 400, 300) << false << none << QRect(0, 0, 400, 300);
    // With no overlap to choose by, the first area in the list is used, and the frame ends in its
    // lower right corner: 1280 - 400 = 880 and 800 - 300 = 500.
    QTest::newRow("on no screen goes to the first")
        << QRect(5000, 5000, 400, 300) << false << none << QRect(880, 500, 400, 300);
    QTest::newRow("too large and sizable shrinks")
        << QRect(-50, 10, 2000, 1000) << true << none << QRect(0, 0, 1280, 800);
    // A fixed window cannot shrink, so it overhangs to the right and below, while its top left
    // corner stays on the screen.
    QTest::newRow("too large and fixed keeps its size")
        << QRect(-50, 10, 2000, 1000) << false << none << QRect(0, 0, 2000, 1000);
    // The right screen is 1024 wide, but the minimum of 1100 wins and the frame overhangs. The
    // height has room above its minimum of 500 and shrinks to 768.
    QTest::newRow("not below its minimum")
        << QRect(1500, 0, 1200, 900) << true << QSize(1100, 500) << QRect(1280, 0, 1100, 768);
}

void WindowGeometryTest::clampKeepsTheFrameOnAScreen() {
    QFETCH(QRect, frame);
    QFETCH(bool, sizable);
    QFETCH(QSize, minimum);
    QFETCH(QRect, expected);
    QCOMPARE(ClampToAreas(frame, kAreas, sizable, minimum), expected);
}

void WindowGeometryTest::placesAndSizesComeBackOnTheNextRun() {
    QPoint mainAt, majorAt, networkAt;
    QSize majorSize, networkSize;
    {
        auto s = gui::test::Start(NodeType::NetworkNode);
        QVERIFY(s);
        Program& p = *s->program;
        TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
        TaskWindow* network = p.commands().OpenTask(TASK_NETWORK);
        // Taken as opened, since this window is only moved in this case, never resized.
        networkSize = network->size();
        p.windows().mainWindow()->move(300, 200);
        major->move(1400, 120);
        // Made different from the size it opened with, so that the second run can match it only by
        // restoring the stored one.
        major->resize(major->size() - QSize(40, 30));
        network->move(150, 320);
        network->hide();  // a closed task window keeps its place too
        mainAt = p.windows().mainWindow()->frameGeometry().topLeft();
        majorAt = major->frameGeometry().topLeft();
        majorSize = major->size();
        networkAt = network->frameGeometry().topLeft();
        // Checks that the moves landed exactly where asked; otherwise the second run would be
        // compared with some other place.
        QCOMPARE(mainAt, QPoint(300, 200));
        QCOMPARE(majorAt, QPoint(1400, 120));
        // The exit saves the places, and the end of the block then destroys this first program
        // before the second one starts.
        Exit(*s);
    }
    auto s = gui::test::Start(NodeType::NetworkNode, true);
    QVERIFY(s);
    Program& p = *s->program;
    QCOMPARE(p.windows().mainWindow()->frameGeometry().topLeft(), mainAt);
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    QCOMPARE(major->frameGeometry().topLeft(), majorAt);
    QCOMPARE(major->size(), majorSize);
    TaskWindow* network = p.commands().OpenTask(TASK_NETWORK);
    QCOMPARE(network->frameGeometry().topLeft(), networkAt);
    QCOMPARE(network->size(), networkSize);
    // A window that was never opened stands where it always does.
    TaskWindow* dynamic = p.commands().OpenTask(TASK_DYNAMIC);
    QVERIFY(OnAScreen(dynamic));
}

void WindowGeometryTest::aPlaceOffTodaysScreensIsBroughtBack() {
    UserSettings()->clear();
    {
        // Where the windows stood on screens that are gone now.
        const auto settings = UserSettings();
        settings->setValue(QStringLiteral("windows/Mainwin/position"), QPoint(5000, 4000));
        // Together with its size this covers x -2000 to 999, so it overlaps only the left screen.
        // Being larger than that screen, it has to come back filling it from (0, 0).
        settings->setValue(QStringLiteral("windows/Major/position"), QPoint(-2000, 300));
        settings->setValue(QStringLiteral("windows/Major/size"), QSize(3000, 2000));
        // Only the corner from x 2250 to 2303 and y 700 to 767 is on the right screen, which is
        // enough to keep the window there.
        settings->setValue(QStringLiteral("windows/Network/position"), QPoint(2250, 700));
        settings->setValue(QStringLiteral("windows/Network/size"), QSize(100, 100));
    }
    auto s = gui::test::Start(NodeType::NetworkNode, true);
    QVERIFY(s);
    Program& p = *s->program;
    QVERIFY(OnAScreen(p.windows().mainWindow()));
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    QVERIFY(OnAScreen(major));
    QCOMPARE(major->frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(major->frameGeometry().size(), QSize(1280, 800));  // shrunk to the screen it is on
    TaskWindow* network = p.commands().OpenTask(TASK_NETWORK);
    QVERIFY(OnAScreen(network));
    QVERIFY(network->frameGeometry().intersects(QRect(1280, 0, 1024, 768)));  // still the right screen
    const CharMetrics& m = p.metrics();
    // The stored 100 x 100 is ignored: this window's size comes from its layout in character cells
    // times the cell size.
    QCOMPARE(network->size(), QSize(LayoutOf(Frame::Network).widthCells * m.cxChar,
                                    LayoutOf(Frame::Network).heightCells * m.cyChar));  // fixed size kept
}

// The program ended at the configuration question never showed its main window: the place
// the last run left stays.
void WindowGeometryTest::aWindowNeverShownKeepsItsPlace() {
    UserSettings()->clear();
    const QString key = QStringLiteral("windows/Mainwin/position");
    UserSettings()->setValue(key, QPoint(700, 300));
    gui::test::RecordingResponder boxes;
    gui::test::ModalDriver modals;
    // The start is driven through two dialogs in turn: the first is accepted, the second closed.
    // Closing the second raises the exit question, so its answer is queued just before the close.
    modals.Expect(QStringLiteral("product_info"), [](QDialog* d) { d->accept(); });
    modals.Expect(QStringLiteral("dialog_19000"), [&boxes](QDialog* d) {
        boxes.Expect(MBID_YES);  // Exit
        d->close();
    });
    SetHelpLibraryPath(QStringLiteral(KALMIR_TEST_HELP_LIBRARY));
    int exits = 0;
    {
        Program p;
        p.SetExitHandler([&exits] { ++exits; });
        // StartUp reports false when the user leaves at the question, and the exit handler must
        // still have run exactly once.
        QVERIFY(!p.StartUp());
    }
    QCOMPARE(exits, 1);
    QVERIFY(modals.allSeen());
    QVERIFY(modals.unexpected.isEmpty());
    QCOMPARE(boxes.shown.size(), 1);
    // Read after the program is destroyed, so a save during its teardown would show up here as
    // well.
    QCOMPARE(UserSettings()->value(key).toPoint(), QPoint(700, 300));
}

void WindowGeometryTest::aTinyRememberedSizeStillShowsTheWindow_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("key");
    QTest::newRow("Major Node Activation")
        << NodeType::NetworkNode << int(TASK_MAJOR) << QStringLiteral("Major");
    // The same task opens under a different window name for each node type, "Session" or
    // "Session2", so each has a stored size of its own.
    QTest::newRow("Session Establishment, subarea")
        << NodeType::Subarea << int(TASK_SESSION) << QStringLiteral("Session");
    QTest::newRow("Session Establishment, network node")
        << NodeType::NetworkNode << int(TASK_SESSION) << QStringLiteral("Session2");
}

// A stored size too small to show anything (a settings file edited by hand) brings the window
// back with its menu bar, its status and info lines and its first field whole.
void WindowGeometryTest::aTinyRememberedSizeStillShowsTheWindow() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(QString, key);
    UserSettings()->clear();
    UserSettings()->setValue(QStringLiteral("windows/%1/size").arg(key), QSize(1, 1));
    auto s = gui::test::Start(config, true);
    QVERIFY(s);
    TaskWindow* w = s->program->commands().OpenTask(task);
    QVERIFY(w);
    QCOMPARE(w->objectName(), key);
    QVERIFY(w->statusLine()->isVisible());
    QVERIFY(w->infoLine()->isVisible());
    QWidget* viewport = w->client()->viewport();
    const SpinButton* first = nullptr;
    // Finds the topmost spin button. Positions are mapped to the dialog because a widget's own y
    // is relative to its parent and could not be compared across different parents.
    for (const SpinButton* spin : w->dialog()->findChildren<SpinButton*>())
        if (!first || spin->mapTo(w->dialog(), QPoint()).y() < first->mapTo(w->dialog(), QPoint()).y())
            first = spin;
    QVERIFY(first);
    // Mapped to the viewport, the visible part of the client area, so a field that is scrolled
    // away or cut off at an edge fails the check.
    const QRect shown(first->mapTo(viewport, QPoint()), first->size());
    QVERIFY2(viewport->rect().contains(shown), qPrintable(QStringLiteral("%1x%2 of %3x%4")
                                                              .arg(shown.right())
                                                              .arg(shown.bottom())
                                                              .arg(viewport->width())
                                                              .arg(viewport->height())));
    // The upper bound rules out a window that shows its first field merely by filling the left
    // screen.
    QVERIFY(w->size().width() < 1280 && w->size().height() < 800);  // raised, not to the screen
}

QTEST_MAIN(WindowGeometryTest)
#include "window_geometry_test.moc"
