// Where windows go: placed by their frame from the lower left corner of the screen's
// available area, and always wholly inside it. The program part runs on a small screen
// (640 x 480, set in CMake), where several windows do not fit where they are asked for;
// it runs as well under a real window manager (QT_QPA_PLATFORM=xcb).

#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <climits>

#include "app/main_window.h"
#include "app/window_geometry.h"
#include "controls/window_placement.h"
#include "gui_fixture.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "task_texts.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

// Checks the placing rule at two levels. One table test feeds plain rectangles to FrameRect and
// compares the result, with no window involved. The other two tests start the program, open its
// windows and measure each real frame against the available area of its screen, once with fresh
// starts in three configurations and once with extreme remembered places and sizes written to the
// settings first. Both share the helpers Inside, which judges a frame, and Describe, which words
// the failure. An event filter also records the size a window has at the moment it is shown, which
// its final frame no longer tells.
Q_DECLARE_METATYPE(kalmir::gui::PlacementRequest)

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    // Qt Test pairs the functions by name: the one ending in _data fills the table, then its
    // partner runs once for each row. A new test function needs its slot declared here, or it is
    // not run.
    void frameIsPlacedFromTheLowerLeftAndKeptInside_data();
    void frameIsPlacedFromTheLowerLeftAndKeptInside();
    void everyWindowOfTheProgramLiesInsideTheScreen_data();
    void everyWindowOfTheProgramLiesInsideTheScreen();
    void rememberedPlacesBeyondAnyScreenAreBounded_data();
    void rememberedPlacesBeyondAnyScreenAreBounded();
};

void PlacementTest::frameIsPlacedFromTheLowerLeftAndKeptInside_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<PlacementRequest>("request");
    QTest::addColumn<QRect>("placed");
    // A frame with a 24-pixel title bar: its bottom edge stays 5 pixels above the bottom.
    const QRect session(0, 0, 802, 25 * 16 + 10 + 24 + 25);
    // The session frame is 400 + 10 + 24 + 25 = 459 high, so its top is 1200 - 5 - 459 = 736 here
    // and 768 - 5 - 459 = 304 in the next row.
    QTest::newRow("session window at 1600x1200")
        << QRect(0, 0, 1600, 1200) << session << PlacementRequest{Placing::FromLowerLeft, 12, 5, true}
        << QRect(12, 1200 - 5 - session.height(), 802, session.height());
    QTest::newRow("session window at 1024x768")
        << QRect(0, 0, 1024, 768) << session << PlacementRequest{Placing::FromLowerLeft, 12, 5, true}
        << QRect(12, 768 - 5 - session.height(), 802, session.height());
    // The area starts at y = 30, so the offset counts from its bottom edge at 738, not from the
    // height: 738 - 6 - 300 = 432.
    QTest::newRow("from the lower left of the area above a panel")
        << QRect(0, 30, 1024, 708) << QRect(0, 0, 400, 300)
        << PlacementRequest{Placing::FromLowerLeft, 37, 6, false} << QRect(37, 30 + 708 - 6 - 300, 400, 300);
    // Asked for at x = 300, the frame would end at 1200; the furthest left edge that fits is 1024
    // - 900 = 124.
    QTest::newRow("too far right moves left")
        << QRect(0, 0, 1024, 768) << QRect(0, 0, 900, 300)
        << PlacementRequest{Placing::FromLowerLeft, 300, 10, false} << QRect(124, 768 - 10 - 300, 900, 300);
    // 768 - 600 - 300 gives a top of -132, which is raised to 0.
    QTest::newRow("too high moves down")
        << QRect(0, 0, 1024, 768) << QRect(0, 0, 400, 300)
        << PlacementRequest{Placing::FromLowerLeft, 0, 600, false} << QRect(0, 0, 400, 300);
    QTest::newRow("a sizable window too large is made smaller")
        << QRect(0, 0, 640, 480) << QRect(0, 0, 802, 500)
        << PlacementRequest{Placing::FromLowerLeft, 12, 5, true} << QRect(0, 0, 640, 480);
    // With the last flag false the size must stay 802 x 500. Keeping the right edge inside would
    // need x = 640 - 802 = -162, so the limit at the area's start has to win over the one at its
    // end.
    QTest::newRow("a fixed window too large shows its title bar")
        << QRect(0, 0, 640, 480) << QRect(0, 0, 802, 500)
        << PlacementRequest{Placing::FromLowerLeft, 12, 5, false} << QRect(0, 0, 802, 500);
    QTest::newRow("kept where it is when inside")
        << QRect(0, 0, 1024, 768) << QRect(100, 80, 400, 300)
        << PlacementRequest{Placing::WhereItIs, 0, 0, false} << QRect(100, 80, 400, 300);
    // Both directions are corrected on their own: x goes from -20 to 0, and the bottom at 900 is
    // pulled up to 768, giving y = 468.
    QTest::newRow("pulled inside from where it is")
        << QRect(0, 0, 1024, 768) << QRect(-20, 600, 400, 300)
        << PlacementRequest{Placing::WhereItIs, 0, 0, false} << QRect(0, 468, 400, 300);
    QTest::newRow("frame at a point")
        << QRect(0, 0, 1024, 768) << QRect(5, 7, 400, 300)
        << PlacementRequest{Placing::FrameAt, 200, 300, false} << QRect(200, 300, 400, 300);
    // 900 + 400 passes the right edge, so x becomes 1024 - 400 = 624, while y = -40 becomes 0.
    QTest::newRow("frame at a point off the area comes inside")
        << QRect(0, 0, 1024, 768) << QRect(5, 7, 400, 300)
        << PlacementRequest{Placing::FrameAt, 900, -40, false} << QRect(624, 0, 400, 300);
}

void PlacementTest::frameIsPlacedFromTheLowerLeftAndKeptInside() {
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(PlacementRequest, request);
    QFETCH(QRect, placed);
    QCOMPARE(FrameRect(available, frame, request), placed);
}

void PlacementTest::everyWindowOfTheProgramLiesInsideTheScreen_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("network node") << NodeType::NetworkNode;
    QTest::newRow("subarea") << NodeType::Subarea;
    QTest::newRow("end node") << NodeType::EndNode;
}

namespace {

// Wholly inside the available area; a window that may not be sized and is larger than the
// area in one direction starts where the area starts in that direction.
bool Inside(const QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    const QRect frame = w->frameGeometry();
    // Equal minimum and maximum sizes are how a widget that can't be resized is recognised.
    const bool fixed = w->minimumSize() == w->maximumSize();
    // Works with start plus extent rather than QRect::right() or bottom(), which lie one pixel
    // short of the true edge. A width of 640 at 0 in an area of 640 just passes.
    auto axis = [fixed](int start, int extent, int areaStart, int areaExtent) {
        if (extent <= areaExtent) return start >= areaStart && start + extent <= areaStart + areaExtent;
        // An oversized window that can be sized fails here wherever it stands, because it should
        // have been made smaller.
        return fixed && start == areaStart;
    };
    return axis(frame.x(), frame.width(), area.x(), area.width()) &&
           axis(frame.y(), frame.height(), area.y(), area.height());
}

QString Describe(const QWidget* w) {
    const QRect f = w->frameGeometry();
    const QRect a = w->screen()->availableGeometry();
    return QStringLiteral("%1: frame %2,%3 %4x%5 in %6x%7")
        .arg(w->objectName())
        .arg(f.x())
        .arg(f.y())
        .arg(f.width())
        .arg(f.height())
        .arg(a.width())
        .arg(a.height());
}

}  // namespace

void PlacementTest::everyWindowOfTheProgramLiesInsideTheScreen() {
    QFETCH(NodeType, config);
    auto s = test::Start(config);
    QVERIFY(s);
    Program& p = *s->program;
    QList<QWidget*> windows{p.windows().mainWindow()};
    // OpenTask may return null, and such a task is left out of the list.
    for (int task = 0; task < int(kTaskNames.size()); ++task)
        if (TaskWindow* w = p.commands().OpenTask(task)) windows.append(w);
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    windows.append(p.windows().breakdownWindow());
    QTest::keyClick(p.windows().mainWindow(), Qt::Key_F1);
    // The help system is tested before its window, so a missing one fails the test instead of
    // being dereferenced.
    QVERIFY(p.helpSystem() && p.helpSystem()->window());
    windows.append(p.helpSystem()->window());
    for (QWidget* w : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Retried for a while, since a window manager may move a window or add its frame some time
        // after exposure.
        QTRY_VERIFY2(Inside(w), qPrintable(Describe(w)));
    }
}

void PlacementTest::rememberedPlacesBeyondAnyScreenAreBounded_data() {
    QTest::addColumn<QPoint>("position");  // (-1, -1): none stored
    QTest::addColumn<QSize>("size");
    QTest::newRow("a size larger than any screen") << QPoint(100, 100) << QSize(100000, 100000);
    QTest::newRow("a size larger than any screen, no place") << QPoint(-1, -1) << QSize(100000, 100000);
    // Adding the width of 400 to this place passes the range of int, so careless edge arithmetic
    // would overflow.
    QTest::newRow("a place near the largest number") << QPoint(INT_MAX - 10, INT_MAX - 10) << QSize(400, 300);
    QTest::newRow("a place near the smallest number")
        << QPoint(INT_MIN + 10, INT_MIN + 10) << QSize(400, 300);
    QTest::newRow("the largest place and size") << QPoint(INT_MAX, INT_MAX) << QSize(INT_MAX, INT_MAX);
    QTest::newRow("a negative size") << QPoint(20, 20) << QSize(-100000, -5);
}

namespace {

// The size each top-level window had when it was shown: the window system takes the window
// in that size, before the program places it.
class ShownSizes : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, including windows
    // created later.
    ShownSizes() { qApp->installEventFilter(this); }
    ~ShownSizes() override { qApp->removeEventFilter(this); }
    // Keyed by object name; a window shown again replaces its earlier entry.
    QMap<QString, QSize> sizes;

protected:
    // The isWidgetType test must precede the cast. Child widgets get Show events too, hence
    // isWindow.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            sizes.insert(watched->objectName(), static_cast<QWidget*>(watched)->size());
        // False lets the event travel on to its receiver, so watching changes nothing.
        return false;
    }
};

}  // namespace

// A settings file edited by hand (or damaged) may hold any number: a window that may be sized
// is shown no larger than the screen, and every window comes up wholly on it.
void PlacementTest::rememberedPlacesBeyondAnyScreenAreBounded() {
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    // Clears what an earlier row stored; otherwise the row without a place would find an old one.
    UserSettings()->clear();
    {
        const auto settings = UserSettings();
        for (const char* key : {"Mainwin", "Major", "Network", "Session2", "Dynamic", "APPN"}) {
            if (position != QPoint(-1, -1))
                settings->setValue(QStringLiteral("windows/%1/position").arg(QLatin1String(key)), position);
            settings->setValue(QStringLiteral("windows/%1/size").arg(QLatin1String(key)), size);
        }
    }
    // Has to exist before the program starts, or the main window's Show event would be missed.
    ShownSizes shown;
    auto s = test::Start(NodeType::NetworkNode, true);
    QVERIFY(s);
    Program& p = *s->program;
    QList<QWidget*> windows{p.windows().mainWindow()};
    for (int task = 0; task < int(kTaskNames.size()); ++task)
        if (TaskWindow* w = p.commands().OpenTask(task)) windows.append(w);
    const QSize screen = p.windows().mainWindow()->screen()->availableGeometry().size();
    for (QWidget* w : windows) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Without this check a missing entry would read as the default QSize of -1 x -1 and pass
        // the comparison below.
        QVERIFY2(shown.sizes.contains(w->objectName()), qPrintable(w->objectName()));
        const QSize atShow = shown.sizes.value(w->objectName());
        // A stored size that is no size (negative) leaves the window its own.
        const bool sizable = w->minimumSize() != w->maximumSize() && size.isValid();
        // This bounds the size without the frame at the moment of showing; Inside then judges the
        // settled frame. On a 640 x 480 area a stored 100000 x 100000 must already be cut down
        // here.
        QVERIFY2(!sizable || (atShow.width() <= screen.width() && atShow.height() <= screen.height()),
                 qPrintable(QStringLiteral("%1 shown at %2x%3")
                                .arg(w->objectName())
                                .arg(atShow.width())
                                .arg(atShow.height())));
        QTRY_VERIFY2(Inside(w), qPrintable(Describe(w)));
    }
}

// Supplies main() and creates the application object, which the widgets and the event filter on
// qApp need.
QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
