/*
 * Builds the fixed-size main frame with its text lines and task list, and passes menu choices,
 * opened list entries, closing and minimising on to Program. The constructor creates the controls
 * without positions; a resize of the client area reaches eventFilter, which calls PlaceControls,
 * so the layout depends on the filter installed there. The list can change later through
 * SetTaskEntries. When the list gets the focus, the same filter queues AnnounceCurrentTask for a
 * screen reader.
 */
#include "app/main_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>

#include "app/menus.h"
#include "app/program.h"
#include "controls/qt_text.h"
#include "gui_texts.h"
#include "menu_ids.h"
#include "task_texts.h"

namespace kalmir::gui {
namespace {

constexpr int kMainMenu = 10000;

QLabel* MakeLine(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("static_%1").arg(id));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

MainWindow::MainWindow(Program& program) : program_(program) {
    setObjectName(QStringLiteral("Mainwin"));
    setWindowTitle(ToQString(gui_text::kAppName));
    menus_ =
        new MenuSet(this, kMainMenu, kMainMenu, [this](int id) { program_.commands().ProcessMenuItem(id); });

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("main_client"));
    client_->installEventFilter(this);
    setCentralWidget(client_);
    totals_ = MakeLine(client_, 7002, {});
    config_ = MakeLine(client_, 10045, {});
    select_ = MakeLine(client_, 10015, ToQString(gui_text::kSelectTask));
    list_ = new QListWidget(client_);
    list_->setObjectName(QStringLiteral("list_10025"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setAccessibleName(select_->text());
    // A QLabel passes the focus to its buddy, and the accessible name above gives the list the
    // same words.
    select_->setBuddy(list_);
    list_->installEventFilter(this);
    const CharMetrics& m = program_.metrics();
    // All five entries until the node type is known.
    constexpr Task kAllTasks[] = {TASK_MAJOR, TASK_NETWORK, TASK_SESSION, TASK_DYNAMIC, TASK_APPN};
    SetTaskEntries(kAllTasks);
    // Enter and a double click both open the chosen task.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { program_.commands().OpenTask(list_->row(item)); });

    // Both View switches start on. ProcessMenuItem takes the new state from these marks, so the
    // first choice of either item turns it off.
    menus_->Check(IDM_STORAGE_TOTALS, true);
    menus_->Check(IDM_EQUATION, true);
    menus_->Enable(IDM_SET_DEFAULTS, false);
    menus_->Enable(IDM_UNDO, false);
    menus_->Enable(IDM_SAVE, false);
    list_->setFocus();

    // The menu bar takes its height out of the window, so it is added to the cells: with cyChar 20
    // and a bar of 24 the window is 14 * 20 + 24 = 304 pixels high.
    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(kWidthCells * m.cxChar, kHeightCells * m.cyChar + menuHeight);
}

// Rows are removed or added at the end and the texts of the remaining ones are not rewritten, so
// old and new entries must agree in the rows they share. Going from five entries to four deletes
// row 4; going back adds it again from tasks[4].
void MainWindow::SetTaskEntries(std::span<const Task> tasks) {
    const int wanted = static_cast<int>(tasks.size());
    while (list_->count() > wanted) delete list_->takeItem(list_->count() - 1);
    for (int i = list_->count(); i < wanted; ++i) {
        auto* item = new QListWidgetItem(
            ToQString(kTaskNames[static_cast<std::size_t>(tasks[static_cast<std::size_t>(i)])]), list_);
        item->setSizeHint(QSize(0, program_.metrics().cyChar));
    }
    // A newly filled list has no current row and gets row 0; a row still inside the list stays
    // selected.
    if (list_->currentRow() < 0 || list_->currentRow() >= wanted) list_->setCurrentRow(0);
}

// Controls stand where the main client puts them: in pixels from its lower left corner.
void MainWindow::PlaceControls() {
    const CharMetrics& m = program_.metrics();
    const int h = client_->height();
    // Qt counts y downwards from the top, so the position is turned over: with h 300, y 16 and cy
    // 100 the top edge is 300 - 16 - 100 = 184.
    auto place = [h](QWidget* w, int x, int y, int cx, int cy) { w->setGeometry(x, h - y - cy, cx, cy); };
    place(totals_, 2, 9 * m.cyChar + 16, 100 * m.cxChar, m.cyChar);
    place(config_, 52, 7 * m.cyChar + 16, 59 * m.cxChar, m.cyChar);
    place(select_, 52, 6 * m.cyChar + 16, 59 * m.cxChar, m.cyChar);
    // Each row is cyChar high by its size hint, so the frame is added on both sides to leave room
    // for five whole rows.
    place(list_, 54, 16, 59 * m.cxChar, 5 * m.cyChar + 2 * list_->frameWidth());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == client_ && e->type() == QEvent::Resize) PlaceControls();
    // The list tells a screen reader that it has the focus once this event is handled; the
    // entry the keyboard is on is told after that.
    if (watched == list_ && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &MainWindow::AnnounceCurrentTask, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::AnnounceCurrentTask() {
    // The call was queued, so the focus may have moved on by the time it runs.
    if (!list_->hasFocus() || list_->currentRow() < 0 || !QAccessible::isActive()) return;
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list_);
    QAccessibleTableInterface* table = view ? view->tableInterface() : nullptr;
    QAccessibleInterface* entry = table ? table->cellAt(list_->currentRow(), 0) : nullptr;
    // The event names its child by the index within the view, which need not equal the row number,
    // so the view is asked for it.
    const int child = entry ? view->indexOfChild(entry) : -1;
    if (child < 0) return;
    QAccessibleEvent focus(list_, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (program_.RequestExit())
        e->accept();
    else
        e->ignore();
}

void MainWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) program_.windows().MinRestoreDlgWindows(isMinimized());
    QMainWindow::changeEvent(e);
}

}  // namespace kalmir::gui
