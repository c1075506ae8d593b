#include "app/program.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "app/main_window.h"
#include "app/menus.h"
#include "app/product_info.h"
#include "app/window_geometry.h"
#include "config_texts.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"
#include "files/export_pdf_dialog.h"
#include "files/file_commands.h"
#include "files/print_dialog.h"
#include "files/recent_files.h"
#include "format.h"
#include "gui_texts.h"
#include "help/help_system.h"
#include "help_tables.h"
#include "help_texts.h"
#include "menu_ids.h"
#include "node_type.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "print_texts.h"
#include "task_texts.h"
#include "tasks/config_dialog.h"
#include "tasks/task_dialogs.h"
#include "tasks/task_window.h"
#include "temp_folder.h"

namespace kalmir::gui {
namespace {

constexpr int kMainX = 12, kMainY = 243;  // desktop pixels from the lower left corner
// No is the default: one stray Enter must not end the program and lose the estimate.
constexpr std::uint32_t kExitBoxStyle = MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE | MB_DEFBUTTON2;

}  // namespace

Program::Program(std::chrono::milliseconds printWait)
    : estimate_(this),
      metrics_(MeasureFont(QApplication::font())),
      files_(std::make_unique<FileCommands>(*this)),
      printer_(std::make_unique<print::PrintThread>(*this, printWait)) {
    exitHandler_ = [] { QCoreApplication::quit(); };
}

Program::~Program() {
    windowsGone_ = true;
    printer_->PMGClosePrinter();
    estimate_.SetDisplay(nullptr);
    delete chart_.data();
    delete storageChart_.data();
    delete whatIf_.data();
    for (QPointer<TaskWindow>& w : frames_) delete w.data();
    delete main_;
}

void Program::ShowProductInfo() {
    ProductInfoBox box(main_);
    box.exec();
}

bool Program::StartUp(const QString& file) {
    ShowProductInfo();

    main_ = new MainWindow(*this);  // created hidden
    current_ = std::make_unique<CurrentFile>(main_);
    if (QMenu* menu = main_->menus().submenu(IDM_RECENT_FILES))
        recent_ = new RecentFiles(menu, [this](const QString& path) { files_->OpenRecentFile(path); });
    helpSystem_ = InitializeIPF(help_, main_, help::kHelpTable, ToQString(help_text::kLibraryName),
                                ToQString(help_text::kWindowTitle));

    // A file named at start-up is checked before anything is asked; one that cannot be used
    // has said why, and the start-up goes on as without it.
    std::optional<FileCommands::StartFile> start;
    if (!file.isEmpty()) start = files_->ReadStartFile(file);
    if (const std::optional<NodeType> type = start ? start->nodeType() : std::nullopt) {
        estimate_.config = *type;
    } else {
        ConfigDlgProc config(metrics_, [this] { return RequestExit(); });
        config.SetHelp(&help_);
        if (helpSystem_) helpSystem_->Associate(&config, ConfigDlgProc::kDialogId);
        config.exec();
        if (config.exitChosen()) return false;
        estimate_.config = config.config();
    }
    const ConfigText* text = FindConfigText(estimate_.config);
    if (text) {
        menus(Frame::Main)->Enable(text->menuItem, false);
        main_->configLine()->setText(ToQString(text->configLine));
    }
    SyncTaskList();

    estimate_.InitializeValues();
    estimate_.InitCalcMajor();
    estimate_.CalcDyn();
    estimate_.InitCalcSess();
    estimate_.InitCalcNet();
    estimate_.CalcAPPN();
    ShowInRememberedPlace(main_, main_->objectName(), false, [this] { PlaceByFrame(main_, kMainX, kMainY); });
    estimate_.ShowOverallTotals();
    StartPrinterOnceShown();

    main_->raise();
    main_->activateWindow();
    // Its node type is the one just set up, so taking it over asks nothing more.
    if (start) files_->TakeStartFile(*start);
    return true;
}

namespace {

// Calls `start` once, when `window` is first painted or activated, or after `fallback` if
// neither comes (a window that is never drawn).
class OnceShown : public QObject {
public:
    OnceShown(QWidget* window, std::function<void()> start, std::chrono::milliseconds fallback)
        : QObject(window), start_(std::move(start)) {
        window->installEventFilter(this);
        QTimer::singleShot(fallback, this, [this] { Fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint || e->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, this, [this] { Fire(); });  // after the event, not in it
        return QObject::eventFilter(watched, e);
    }

private:
    void Fire() {
        if (!start_) return;
        const std::function<void()> start = std::move(start_);
        start_ = nullptr;
        start();
        deleteLater();
    }
    std::function<void()> start_;
};

}  // namespace

void Program::StartPrinterOnceShown() {
    // The printing thread looks for the printer, loading the print service's library, once
    // the main window is on the screen: started with it, the loading delayed the window. File >
    // Print starts it at once if it has not started yet (SettledPrinter).
    new OnceShown(
        main_,
        [this] {
            if (!ended_) printer_->PMGPrintOpen();
        },
        std::chrono::seconds(1));
}

TaskWindow* Program::OpenTask(int index) {
    const std::optional<Frame> frame = TaskFrame(index, estimate_.config);
    if (!frame) return nullptr;
    const Frame f = *frame;
    QPointer<TaskWindow>& w = frames_[static_cast<std::size_t>(f)];
    if (!w) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        w = new TaskWindow(*this, f);
        if (helpSystem_) helpSystem_->Associate(w, w->windowLayout().dialog);
        w->CreateDialog();
        const ConfigText* text = FindConfigText(estimate_.config);
        w->setWindowTitle(ToQString(TaskWindowTitle(index, text ? text->nodeType : std::string_view{})));
        ShowInRememberedPlace(w, w->objectName(), w->windowLayout().sizable,
                              [w] { PlaceByFrame(w, w->windowLayout().x, w->windowLayout().y); });
        w->raise();
        w->activateWindow();
        QApplication::restoreOverrideCursor();
    } else {
        if (!w->isVisible())
            w->show();
        else
            w->showNormal();
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        // After a change to a node type without subarea support the window opens on its
        // first field that still counts.
        if (f == Frame::Major && newconfig == 1) {
            if (SpinButton* spin = w->dialog()->Spin(2)) spin->setFocus(Qt::OtherFocusReason);
            newconfig = 0;
        }
    }
    return w;
}

void Program::OpenBreakdown() {
    if (chart_) {
        chart_->raise();
        chart_->activateWindow();
        return;
    }
    chart_ = new ChartDlgProc(*this, main_);
    if (helpSystem_) helpSystem_->Associate(chart_, ChartDlgProc::kDialogId);
    estimate_.ShowOverallTotals();  // fills the new window
    chart_->show();
    KeepInsideScreen(chart_);
}

StorageChartWindow* Program::storageChartWindow() const {
    return storageChart_;
}
WhatIfWindow* Program::whatIfWindow() const {
    return whatIf_;
}

// A window of its own opened from the View menu: brought to the front when it is open.
template <typename Window, typename Make>
void OpenOwnWindow(QPointer<Window>& w, QWidget* owner, Make&& make) {
    if (w) {
        w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
    w = make();
    w->show();
    // A little below and right of the main window, wholly on the screen.
    if (owner)
        PlaceFrameAt(w, owner->frameGeometry().topLeft() + QPoint(40, 40));
    else
        KeepInsideScreen(w);
    w->raise();
    w->activateWindow();
}

void Program::OpenStorageChart() {
    OpenOwnWindow(storageChart_, main_, [this] {
        auto* w = new StorageChartWindow(main_);
        if (helpSystem_) helpSystem_->Associate(w, IDM_STORAGE_CHART);
        w->Fill(estimate_);
        return w;
    });
}

void Program::OpenWhatIf() {
    OpenOwnWindow(whatIf_, main_, [this] {
        auto* w = new WhatIfWindow(estimate_, main_, &help_);
        if (helpSystem_) helpSystem_->Associate(w, IDM_WHAT_IF);
        w->Run();
        return w;
    });
}

void Program::ProcessMenuItem(int id) {
    switch (id) {
        case IDM_STORAGE_TOTALS: {
            const bool on = !menus(Frame::Main)->IsChecked(IDM_STORAGE_TOTALS);
            menus(Frame::Main)->Check(IDM_STORAGE_TOTALS, on);
            for (Frame f : AllTaskFrames())
                if (MenuSet* m = menus(f)) m->Check(IDM_STORAGE_TOTALS, on);
            if (on) {
                estimate_.ShowAllTotals();
            } else {
                SetMainTotalsLine({});
                for (Frame f : AllTaskFrames()) SetStatusLine(f, {});
            }
            break;
        }
        case IDM_EQUATION: {
            const bool on = !menus(Frame::Main)->IsChecked(IDM_EQUATION);
            menus(Frame::Main)->Check(IDM_EQUATION, on);
            for (Frame f : AllTaskFrames())
                if (MenuSet* m = menus(f)) m->Check(IDM_EQUATION, on);
            for (Frame f : AllTaskFrames()) {
                TaskWindow* w = taskWindow(f);
                if (!w) continue;
                if (!on) {
                    w->SetInfoLine({});
                } else if (f == Frame::Major || f == Frame::Network || f == Frame::Session ||
                           f == Frame::Dynamic) {
                    // The field that reported last shows its equation as it does when it gets
                    // the focus, whether or not its window is the active one.
                    TaskDialog* d = w->dialog();
                    if (d->Spin(d->currentField() - 500))
                        d->OnControl(d->currentField(), SpinButton::Notify::SetFocus);
                }
            }
            FocusTaskList();
            break;
        }
        case IDM_PRINT: PrintReport(); break;
        case IDM_BREAKDOWN: OpenBreakdown(); break;
        case IDM_STORAGE_CHART: OpenStorageChart(); break;
        case IDM_WHAT_IF: OpenWhatIf(); break;
        case IDM_EXPORT_PDF: ExportPdf(*this); break;
        case IDM_OPEN_HOST_DATA: files_->OpenHostData(); break;
        case IDM_OPEN_USER_DATA: files_->OpenUserData(); break;
        case IDM_SAVE: files_->Save(); break;
        case IDM_SAVE_AS: files_->SaveAs(); break;
        case IDM_SET_DEFAULTS: EditSetDefaults(); break;
        case IDM_UNDO: EditUndo(); break;
        case IDM_HELP_INDEX:
        case IDM_GENERAL_HELP:
        case IDM_USING_HELP:
        case IDM_GETTING_STARTED:
        case IDM_KEYS_HELP:
        case IDM_PRODUCT_INFO: ProcessHelpItem(id); break;
        default:
            if (id >= IDM_CONFIG_FIRST && id <= IDM_CONFIG_LAST) ChangeConfiguration(id);
            break;  // every other identifier, the keypad Enter's 20095 among them, is ignored
    }
}

// The Help menu of the main window: help is asked from the main window.
void Program::ProcessHelpItem(int id) {
    help_.SetActiveWindow(MainWindow::kHelpWindow, MainWindow::kHelpWindow);
    switch (id) {
        case IDM_HELP_INDEX: help_.Index(); break;
        case IDM_GENERAL_HELP: help_.Extended(); break;
        case IDM_USING_HELP: help_.UsingHelp(); break;
        case IDM_GETTING_STARTED: help_.Panel(help::kGettingStartedPanel); break;
        case IDM_KEYS_HELP: help_.Panel(help::kKeysHelpPanel); break;
        case IDM_PRODUCT_INFO: ShowProductInfo(); break;
        default: break;
    }
}

bool Program::RequestExit() {
    const int answer = MessageBox(nullptr, ToQString(gui_text::kExitQuestion),
                                  ToQString(gui_text::kExitTitle), 0, kExitBoxStyle);
    if (answer != MBID_YES) return false;
    Shutdown();
    return true;
}

void Program::Shutdown() {
    if (ended_) return;
    ended_ = true;
    // The next run opens the windows where they stand now; the places go in one write.
    {
        Settings settings;
        if (main_) SaveWindowGeometry(settings, main_, main_->objectName(), false);
        for (TaskWindow* w : frames_)
            if (w) SaveWindowGeometry(settings, w, w->objectName(), w->windowLayout().sizable);
    }
    helpSystem_.reset();
    if (chart_) chart_->deleteLater();
    if (storageChart_) storageChart_->deleteLater();
    if (whatIf_) whatIf_->deleteLater();
    for (QPointer<TaskWindow>& w : frames_) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
        w = nullptr;
    }
    if (main_) {
        main_->hide();
        main_->deleteLater();
        main_ = nullptr;
    }
    estimate_.SetDisplay(nullptr);
    // Requests posted before the exit are still printed, unless the print service lets a
    // wait run out: the rest are then refused rather than each waiting again. Their errors
    // can no longer be shown in a window; they go to standard error.
    windowsGone_ = true;
    printer_->PMGClosePrinter();
    TempFolder::Instance().RemoveAll();
    exitHandler_();
}

print::PrinterStatus Program::SettledPrinter() {
    printer_->PMGPrintOpen();  // started by StartUp already; this only guards against a lost start
    print::PrinterStatus status = printer_->Status();
    if (status.state != print::PrinterStatus::State::Starting) return status;
    // The thread tells when it has settled; the windows stay alive meanwhile.
    QEventLoop loop;
    connect(this, &Program::printerSettled, &loop, &QEventLoop::quit);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while ((status = printer_->Status()).state == print::PrinterStatus::State::Starting) loop.exec();
    QApplication::restoreOverrideCursor();
    return status;
}

void Program::PrintReport() {
    if (waitingForPrinter_ || !main_) return;
    waitingForPrinter_ = true;
    const print::PrinterStatus status = SettledPrinter();
    waitingForPrinter_ = false;
    if (ended_ || !main_) return;
    PrintDlgProc dialog(*this, status, main_);
    dialog.exec();
}

void Program::PMGPrnDispErrorMsg(const QString& text) {
    MessageBox(main_, text, ToQString(print_text::kErrorTitle), 0,
               MB_OK | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE, true);
}

void Program::Settled(const print::PrinterStatus& /*status*/) {
    QMetaObject::invokeMethod(
        this, [this] { emit printerSettled(); }, Qt::QueuedConnection);
}

void Program::Error(const std::string& text) {
    if (windowsGone_) {
        const std::string line = Format(print_text::kStderrFormat, text);
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    const QString message = ToQString(text);
    QMetaObject::invokeMethod(
        this, [this, message] { PMGPrnDispErrorMsg(message); }, Qt::QueuedConnection);
}

void Program::Done(const std::string& jobName, int jobId, bool printed) {
    const QString name = ToQString(jobName);
    QMetaObject::invokeMethod(
        this, [this, name, jobId, printed] { emit printDone(name, jobId, printed); }, Qt::QueuedConnection);
}

void Program::MinRestoreDlgWindows(bool minimized) {
    if (minimized == minimized_) return;
    minimized_ = minimized;
    for (Frame f : AllTaskFrames()) {
        const auto i = static_cast<std::size_t>(f);
        TaskWindow* w = frames_[i].data();
        if (minimized) {
            restore_[i] = w && w->isVisible();
            if (restore_[i]) w->hide();
        } else if (restore_[i]) {
            restore_[i] = false;
            if (w) w->show();
        }
    }
    QWidget* const views[] = {chart_, storageChart_, whatIf_};
    for (std::size_t i = 0; i < restoreViews_.size(); ++i) {
        QWidget* w = views[i];
        if (minimized) {
            restoreViews_[i] = w && w->isVisible();
            if (restoreViews_[i]) w->hide();
        } else if (std::exchange(restoreViews_[i], false) && w) {
            // These windows belong to the main window, and a window manager may minimise them
            // with it before they are hidden here; restored, they come back as they were.
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
        }
    }
}

std::pair<double, double> Program::TaskTotals(Frame f) const {
    return estimate_.TaskTotals(f);
}

TaskDialog* Program::dialog(Frame f) const {
    TaskWindow* w = taskWindow(f);
    return w ? w->dialog() : nullptr;
}

void Program::ApplyEntry(const EntryChanges& c, const TaskDialog* from) {
    auto dialogOf = [this](int n) { return SelectDlg(estimate_.fieldlst[static_cast<std::size_t>(n)]); };
    for (const FieldLimits& l : c.limits)
        if (TaskDialog* d = dialogOf(l.field))
            if (SpinButton* spin = d->Spin(l.field)) spin->overrideLimits(l.limits.min, l.limits.max);
    // The values before the availability: a field that has the focus when it is closed
    // reports leaving it, with the value the rules gave it.
    for (const FieldValue& v : c.values) {
        TaskDialog* d = dialogOf(v.field);
        SpinButton* spin = d ? d->Spin(v.field) : nullptr;
        if (!spin) continue;
        spin->showValue(v.value);
        if (d != from) d->ValueSetByRules(v.field);
    }
    for (const FieldEnabled& f : c.enabled)
        if (TaskDialog* d = dialogOf(f.field)) d->EnableInputField(f.field, f.enabled);
}

std::vector<FieldValue> Program::TypedEntries() const {
    std::vector<FieldValue> typed;
    for (Frame f : AllTaskFrames())
        if (TaskDialog* d = dialog(f))
            for (int n : d->fields())
                if (const SpinButton* spin = d->Spin(n))
                    if (const auto from = spin->typedFrom()) typed.push_back({n, *from});
    return typed;
}

void Program::EnableMajNodeFields(bool subarea) {
    const Estimate::RefreshBatch batch(estimate_);
    // The field table changes whether or not the Major Node Activation window exists; its
    // calculations follow, so that the totals are right at once.
    auto* major = static_cast<MajNodeDlgProc*>(dialog(Frame::Major));
    const EntryChanges c = SubareaSupportChanged(estimate_, subarea, major != nullptr);
    ApplyEntry(c, nullptr);
    for (const RangeCorrection& m : c.messages) ShowRangeMessage(estimate_, m);
    newconfig = subarea ? 0 : 1;
    if (major) major->ShowSubareaChange();
    FocusTaskList();
}

TaskWindow* Program::taskWindow(Frame f) const {
    return frames_[static_cast<std::size_t>(f)].data();
}

MenuSet* Program::menus(Frame f) const {
    if (f == Frame::Main) return main_ ? &main_->menus() : nullptr;
    TaskWindow* w = taskWindow(f);
    return w ? &w->menus() : nullptr;
}

void Program::EnableMenuItem(Frame f, int item, bool enabled) {
    if (MenuSet* m = menus(f)) m->Enable(item, enabled);
}

bool Program::IsMenuItemChecked(Frame f, int item) const {
    MenuSet* m = menus(f);
    return m && m->IsChecked(item);
}

// An offer once made stays until its command is taken (or the state of every field withdraws
// Set to defaults).
void Program::EditStateChanged(Frame f, EditState state) {
    MenuSet* m = menus(f);
    if (!m) return;
    if (state.defaultsChanged || state.everyField) m->Enable(IDM_SET_DEFAULTS, state.defaultsChanged);
    if (state.undoAvailable) m->Enable(IDM_UNDO, true);
}

bool Program::TotalsLineWanted(Frame f) const {
    return IsMenuItemChecked(f, IDM_STORAGE_TOTALS);
}

void Program::SetStatusLine(Frame f, std::string_view text) {
    if (TaskWindow* w = taskWindow(f)) w->SetStatusLine(ToQString(text));
}

void Program::SetMainTotalsLine(std::string_view text) {
    if (main_) main_->totalsLine()->setText(ToQString(text));
}

RecentFiles* Program::recentFiles() const {
    return recent_;
}

void Program::FileTaken(const QString& path, CurrentFile::Taken how, bool userData) {
    if (current_) current_->Take(path, how, estimate_);
    if (userData && how != CurrentFile::Taken::Named && recent_) recent_->Add(path);
}

void Program::RefreshBreakdown(const Estimate& e) {
    // Every change of the values ends in the overall totals, which come here.
    if (current_) current_->Refresh(e);
    if (chart_) chart_->Fill(e);
    if (storageChart_) storageChart_->FillSoon(e);
    if (whatIf_) whatIf_->EstimateChanged();
}

}  // namespace kalmir::gui
