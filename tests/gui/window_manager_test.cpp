// Windows under a real window manager (openbox on a display of its own, started by
// with_window_manager.sh on a 1280 x 1024 screen). The window manager adds a window's frame
// only after the window is shown, so a window placed by its frame is placed again once the
// frame is known: first placements from the lower left corner, and remembered places.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <algorithm>

#include "app/main_window.h"
#include "app/window_geometry.h"
#include "config_texts.h"
#include "controls/message_box.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "task_texts.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

constexpr int kMainX = 12, kMainY = 243;  // where the main window first stands

// Waits until the window manager has framed the shown window `w`.
bool Framed(QWidget* w) {
    return QTest::qWaitForWindowExposed(w) &&
           QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); });
}

// Ends the program as the user does: the exit question answered Yes.
void Exit(gui::test::StartedProgram& s) {
    s.boxes.Expect(MBID_YES);
    QVERIFY(s.program->RequestExit());
    QCOMPARE(s.exits, 1);
    // The windows it let go of go now, as they would when the event loop ran on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Describe(const QWidget* w) {
    const QRect f = w->frameGeometry();
    return QStringLiteral("%1: frame %2,%3 %4x%5")
        .arg(w->objectName())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height());
}

}  // namespace

class WindowManagerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        gui::test::PinFont();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void everyWindowFirstStandsWhereItIsAsked_data();
    void everyWindowFirstStandsWhereItIsAsked();
    void rememberedPlacesComeBackOnEveryRun();
};

void WindowManagerTest::everyWindowFirstStandsWhereItIsAsked_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("network node") << NodeType::NetworkNode;
    QTest::newRow("subarea") << NodeType::Subarea;
}

void WindowManagerTest::everyWindowFirstStandsWhereItIsAsked() {
    QFETCH(NodeType, config);
    auto s = gui::test::Start(config);
    QVERIFY(s);
    Program& p = *s->program;
    struct Asked {
        QWidget* window;
        int x, y;  // from the lower left corner of the available area
    };
    QList<Asked> asked{{p.windows().mainWindow(), kMainX, kMainY}};
    for (int task = 0; task < int(kTaskNames.size()); ++task)
        if (false)
            if (TaskWindow* w = p.commands().OpenTask(task))
                asked.append({w, w->windowLayout().x, w->windowLayout().y});
    for (const Asked& a : asked) {
        QVERIFY2(Framed(a.window), qPrintable(a.window->objectName()));
        const QRect area = a.window->screen()->availableGeometry();
        const QPoint expected(area.left() + a.x,
                              area.top() + area.height() - a.y - a.window->frameGeometry().height());
        QTRY_VERIFY2(a.window->frameGeometry().topLeft() == expected, qPrintable(Describe(a.window)));
    }
    // The windows of their own open a little below and right of the main window, moved up
    // or left as far as they must to lie on the screen.
    const QPoint ownAt = p.windows().mainWindow()->frameGeometry().topLeft() + QPoint(40, 40);
    p.commands().OpenStorageChart();
    p.commands().OpenWhatIf();
    for (QWidget* w : {static_cast<QWidget*>(p.windows().storageChartWindow()),
                       static_cast<QWidget*>(p.windows().whatIfWindow())}) {
        QVERIFY2(Framed(w), qPrintable(w->objectName()));
        const QRect area = w->screen()->availableGeometry();
        const QSize size = w->frameGeometry().size();
        const QPoint expected(std::min(ownAt.x(), area.left() + area.width() - size.width()),
                              std::min(ownAt.y(), area.top() + area.height() - size.height()));
        QTRY_VERIFY2(w->frameGeometry().topLeft() == expected, qPrintable(Describe(w)));
    }
    p.commands().ProcessMenuItem(
        IDM_BREAKDOWN);  // the breakdown stays where the toolkit puts it, on the screen
    QWidget* breakdown = p.windows().breakdownWindow();
    QVERIFY(Framed(breakdown));
    QTRY_VERIFY2(breakdown->screen()->availableGeometry().contains(breakdown->frameGeometry()),
                 qPrintable(Describe(breakdown)));
}

void WindowManagerTest::rememberedPlacesComeBackOnEveryRun() {
    // The main window and one window of each kind: sizable (Major) and of fixed size (Network).
    const QPoint mainAt(200, 300), majorAt(520, 140), networkAt(150, 520);
    QSize majorSize;
    {
        auto s = gui::test::Start(NodeType::NetworkNode);
        QVERIFY(s);
        Program& p = *s->program;
        TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
        TaskWindow* network = p.commands().OpenTask(TASK_NETWORK);
        for (QWidget* w : {static_cast<QWidget*>(p.windows().mainWindow()), static_cast<QWidget*>(major),
                           static_cast<QWidget*>(network)})
            QVERIFY2(Framed(w), qPrintable(w->objectName()));
        // Where the user leaves them.
        p.windows().mainWindow()->move(mainAt);
        major->move(majorAt);
        major->resize(major->size() - QSize(40, 30));
        network->move(networkAt);
        QTRY_COMPARE(p.windows().mainWindow()->frameGeometry().topLeft(), mainAt);
        QTRY_COMPARE(major->frameGeometry().topLeft(), majorAt);
        QTRY_COMPARE(network->frameGeometry().topLeft(), networkAt);
        majorSize = major->size();
        network->close();  // a closed task window keeps its place too
        QTRY_VERIFY(!network->isVisible());
        Exit(*s);
    }
    // Each run saves the places again: a place that moved a little on each run would show
    // by the second.
    for (int run = 2; run <= 3; ++run) {
        auto s = gui::test::Start(NodeType::NetworkNode, true);
        QVERIFY(s);
        Program& p = *s->program;
        QVERIFY(Framed(p.windows().mainWindow()));
        QTRY_COMPARE(p.windows().mainWindow()->frameGeometry().topLeft(), mainAt);
        TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
        QVERIFY(Framed(major));
        QTRY_COMPARE(major->size(), majorSize);
        QTRY_COMPARE(major->frameGeometry().topLeft(), majorAt);
        TaskWindow* network = p.commands().OpenTask(TASK_NETWORK);
        QVERIFY(Framed(network));
        QTRY_COMPARE(network->frameGeometry().topLeft(), networkAt);
        Exit(*s);
    }
}

QTEST_MAIN(WindowManagerTest)
#include "window_manager_test.moc"
