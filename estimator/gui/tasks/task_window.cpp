#include "tasks/task_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "app/main_window.h"
#include "app/menus.h"
#include "app/program.h"
#include "controls/dialog_builder.h"
#include "controls/spin_button.h"
#include "help_tables.h"
#include "menu_ids.h"
#include "tasks/task_dialog.h"

namespace kalmir::gui {
namespace {

constexpr TaskWindowLayout kLayouts[] = {
    {Frame::APPN, 16000, "APPN", false, 22, 13, 100, 21, 0, 20, -40, false},
    {Frame::Major, 11000, "Major", true, 37, 6, 95, 24, 5, 40, 20, true},
    {Frame::Network, 12000, "Network", false, 102, 143, 86, 15, 0, 20, -40, false},
    {Frame::Session, 13000, "Session", true, 12, 5, 100, 25, 10, 20, -40, true},
    {Frame::Dynamic, 15000, "Dynamic", false, 32, 103, 100, 14, 0, 20, -40, false},
    {Frame::APPN2, 17000, "APPN2", false, 82, 13, 92, 19, 0, 20, -40, false},
    {Frame::Session2, 14000, "Session2", true, 12, 5, 100, 25, 10, 20, -40, true},
};

constexpr int kHorizontalLine = 18;
constexpr int kHorizontalPageLess = 36;

constexpr const char* kStatusBarProperty = "kalmir_status_bar";

// The info line is what a screen reader reads as the window's status bar: the equation of the
// field being edited, or its note. It keeps the look and place of a frame line.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(QLabel* line) : QAccessibleWidget(line, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        return own.isEmpty() && t == QAccessible::Name ? static_cast<QLabel*>(object())->text() : own;
    }
};

QAccessibleInterface* StatusBarFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel") && object && object->property(kStatusBarProperty).toBool())
        return new StatusBarAccessible(static_cast<QLabel*>(object));
    return nullptr;
}

QLabel* MakeFrameLine(QWidget* parent, int id) {
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("static_%1").arg(id));
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setFixedHeight(TaskWindow::kLineHeight);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setIndent(4);
    line->hide();
    return line;
}

}  // namespace

const TaskWindowLayout& LayoutOf(Frame f) {
    for (const TaskWindowLayout& s : kLayouts)
        if (s.frame == f) return s;
    return kLayouts[1];
}

void StepScrollBar::sliderChange(SliderChange change) {
    QScrollBar::sliderChange(change);
    if (applying_ || (change != SliderStepsChange && change != SliderRangeChange)) return;
    applying_ = true;
    steps_(this);
    applying_ = false;
}

DialogClient::DialogClient(const TaskWindowLayout& layout, QWidget* parent)
    : QScrollArea(parent), windowLayout_(layout) {
    setVerticalScrollBar(new StepScrollBar(
        Qt::Vertical, [this](QScrollBar*) { UpdateSteps(); }, this));
    setHorizontalScrollBar(new StepScrollBar(
        Qt::Horizontal, [this](QScrollBar*) { UpdateSteps(); }, this));
    setObjectName(QStringLiteral("client_%1").arg(layout.dialog));
    setFrameShape(QFrame::NoFrame);
    // The keyboard moves from field to field; the scrolling client is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    verticalScrollBar()->setTracking(layout.trackSlider);
    horizontalScrollBar()->setTracking(false);
}

void DialogClient::UpdateSteps() {
    const QSize client = viewport()->size();
    verticalScrollBar()->setSingleStep(windowLayout_.lineStep);
    verticalScrollBar()->setPageStep(std::max(1, client.height() + windowLayout_.pageAdjust));
    horizontalScrollBar()->setSingleStep(kHorizontalLine);
    horizontalScrollBar()->setPageStep(std::max(1, client.width() - kHorizontalPageLess));
}

void DialogClient::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);  // recomputes the ranges and the toolkit's own steps
    UpdateSteps();
}

TaskWindow::TaskWindow(Program& program, Frame frame) : program_(program), windowLayout_(LayoutOf(frame)) {
    setObjectName(QString::fromLatin1(windowLayout_.name));
    setAttribute(Qt::WA_DeleteOnClose, false);
    menus_ = new MenuSet(this, windowLayout_.dialog, windowLayout_.dialog,
                         [this](int id) { ProcessDlgMenuItem(id); });
    menus_->Check(IDM_STORAGE_TOTALS, true);
    menus_->Check(IDM_EQUATION, true);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("frame_body"));
    body_->installEventFilter(this);
    setCentralWidget(body_);
    // In reading order: the totals under the menu bar, the fields, the equation below them.
    status_ = MakeFrameLine(body_, 7002);
    client_ = new DialogClient(windowLayout_, body_);
    info_ = MakeFrameLine(body_, 7001);
    static const bool statusBars = [] {
        QAccessible::installFactory(&StatusBarFactory);
        return true;
    }();
    (void)statusBars;
    info_->setProperty(kStatusBarProperty, true);

    const CharMetrics& m = program_.metrics();
    const int w = windowLayout_.widthCells * m.cxChar;
    const int h = windowLayout_.heightCells * m.cyChar + windowLayout_.extraPixels;
    if (windowLayout_.sizable) {
        resize(w, h);
    } else {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        setFixedSize(w, h);
    }

    LayOutLines();
}

// Closing the window on the way out moves the focus out of its fields; the dialog must not
// answer that once this window is no longer whole.
TaskWindow::~TaskWindow() {
    if (dialog_) dialog_->Detach();
}

void TaskWindow::CreateDialog() {
    if (dialog_) return;
    dialog_ = MakeTaskDialog(program_, *this);
    client_->setWidget(dialog_);
    for (auto& [id, w] : dialog_->controls().all())
        if (auto* spin = qobject_cast<SpinButton*>(w)) spin->setWindowKeys(menus_->accelKeys());
    dialog_->Initialise();
}

void TaskWindow::SetStatusLine(const QString& text) {
    status_->setText(text);
}
void TaskWindow::SetInfoLine(const QString& text) {
    info_->setText(text);
}

// The info line along the bottom first, then the status line under the menu bar, each only
// while the client left over is taller than the line.
void TaskWindow::LayOutLines() {
    int top = 0;
    int bottom = body_->height();
    const bool showInfo = bottom - top > kLineHeight;
    if (showInfo) {
        bottom -= kLineHeight;
        info_->setGeometry(0, bottom, body_->width(), kLineHeight);
    }
    info_->setVisible(showInfo);
    const bool showStatus = bottom - top > kLineHeight;
    if (showStatus) {
        status_->setGeometry(0, 0, body_->width(), kLineHeight);
        top = kLineHeight;
    }
    status_->setVisible(showStatus);
    client_->setGeometry(0, top, body_->width(), std::max(0, bottom - top));
}

QSize TaskWindow::minimumSizeHint() const {
    const QSize menu = menuBar()->sizeHint();
    QSize least(menu.width(), menu.height() + 2 * kLineHeight);
    if (!dialog_) return least.expandedTo(QMainWindow::minimumSizeHint());
    // The first row is the one of the field nearest the top; it shows whole up to that
    // field's right edge.
    QRect first;
    for (const SpinButton* spin : dialog_->findChildren<SpinButton*>()) {
        if (spin->isHidden()) continue;
        const QRect at(spin->mapTo(dialog_, QPoint(0, 0)), spin->size());
        if (first.isNull() || at.top() < first.top() || (at.top() == first.top() && at.left() < first.left()))
            first = at;
    }
    if (first.isNull()) return least.expandedTo(QMainWindow::minimumSizeHint());
    const int vbar = client_->verticalScrollBar()->sizeHint().width();
    const int hbar = client_->horizontalScrollBar()->sizeHint().height();
    least = least.expandedTo(QSize(first.right() + 1 + vbar, 0));
    least.rheight() += first.bottom() + 1 + hbar;
    return least.expandedTo(QMainWindow::minimumSizeHint());
}

bool TaskWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == body_ && e->type() == QEvent::Resize) LayOutLines();
    return QMainWindow::eventFilter(watched, e);
}

// A window that opens on one of its fields shows which one has the focus.
void TaskWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    ShowFocusMark(this);
}

void TaskWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    hide();
    // Help is asked from the main frame again, as both window and control.
    program_.help().SetActiveWindow(MainWindow::kHelpWindow, MainWindow::kHelpWindow);
    FocusTaskList();
}

void TaskWindow::FocusTaskList() {
    program_.commands().FocusTaskList();
}

// Minimised from its title bar or the window manager's menu, the window hands the focus to
// the task list; restored, its dialog takes it back.
void TaskWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        if (isMinimized())
            FocusTaskList();
        else if (change->oldState() & Qt::WindowMinimized)
            FocusDialog();
    }
    QMainWindow::changeEvent(e);
}

// The window active, its dialog with the focus where it last was (on its first field when
// it never had it).
void TaskWindow::FocusDialog() {
    raise();
    activateWindow();
    if (dialog_ && !dialog_->isAncestorOf(focusWidget())) FocusFirstField();
}

void TaskWindow::ProcessSysCommand(int syscommand) {
    switch (syscommand) {
        case SC_SIZE:
            // Only the sizable windows can be sized or maximised.
            if (windowLayout_.sizable && windowHandle())
                windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
            break;
        case SC_MOVE:
            if (windowHandle()) windowHandle()->startSystemMove();
            break;
        case SC_MINIMIZE:
            showMinimized();
            FocusTaskList();
            break;
        case SC_MAXIMIZE:
            if (windowLayout_.sizable) showMaximized();
            break;
        case SC_CLOSE: close(); break;
        case SC_APPMENU:
            if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().front());
            break;
        case SC_RESTORE:
            showNormal();
            FocusDialog();
            break;
        default: break;  // Next, and the system menu, which the window manager keeps
    }
}

void TaskWindow::Scroll(int command) {
    QScrollBar* bar = client_->verticalScrollBar();
    switch (command) {
        case LineUp: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case LineDown: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case PageUp: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case PageDown: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Top:
            while (bar->maximum() > 0 && bar->value() > bar->minimum())
                bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Bottom:
            while (bar->maximum() > 0 && bar->value() < bar->maximum())
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        default: break;
    }
}

void TaskWindow::ProcessDlgMenuItem(int id) {
    Estimate& e = program_.estimate();
    switch (id) {
        case IDM_STORAGE_TOTALS:
            if (!menus_->IsChecked(IDM_STORAGE_TOTALS)) {
                menus_->Check(IDM_STORAGE_TOTALS, true);
                const auto [common, priv] = program_.TaskTotals(frame());
                e.ShowTaskTotals(frame(), common, priv);
            } else {
                menus_->Check(IDM_STORAGE_TOTALS, false);
                SetStatusLine({});
            }
            break;
        case IDM_EQUATION:
            if (!menus_->IsChecked(IDM_EQUATION)) {
                menus_->Check(IDM_EQUATION, true);
                dialog_->FocusCurrentField();
            } else {
                menus_->Check(IDM_EQUATION, false);
                SetInfoLine({});
            }
            break;
        case LineUp:
        case LineDown:
        case PageUp:
        case PageDown:
        case Top:
        case Bottom: Scroll(id); break;
        case IDM_SET_DEFAULTS: SetWindowDefaults(); break;
        case IDM_UNDO: UndoWindowChanges(); break;
        case IDM_HELP_INDEX:
        case IDM_GENERAL_HELP:
        case IDM_USING_HELP:
        case IDM_KEYS_HELP: ProcessHelpItem(id); break;
        default: break;
    }
}

// The Help menu of a task window: help is asked from its dialog, about its current field.
void TaskWindow::ProcessHelpItem(int id) {
    HelpRouter& help = program_.help();
    help.SetActiveWindow(windowLayout_.dialog, dialog_ ? dialog_->currentField() : 0);
    switch (id) {
        case IDM_HELP_INDEX: help.Index(); break;
        case IDM_GENERAL_HELP: help.Extended(); break;
        case IDM_USING_HELP: help.UsingHelp(); break;
        case IDM_KEYS_HELP: help.Panel(help::kKeysHelpPanel); break;
        default: break;
    }
}

}  // namespace kalmir::gui
