#include "app/program.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "app/main_window.h"
#include "app/menu_commands.h"
#include "app/menus.h"
#include "app/product_info.h"
#include "app/window_geometry.h"
#include "config_texts.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"
#include "files/file_commands.h"
#include "files/recent_files.h"
#include "format.h"
#include "gui_texts.h"
#include "help/help_system.h"
#include "help_tables.h"
#include "help_texts.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "print_texts.h"
#include "tasks/config_dialog.h"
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
      printer_(std::make_unique<print::PrintThread>(*this, printWait)),
      commands_(std::make_unique<MenuCommands>(*this)) {
    exitHandler_ = [] { QCoreApplication::quit(); };
}

Program::~Program() {
    windowsGone_ = true;
    printer_->PMGClosePrinter();
    estimate_.SetDisplay(nullptr);
    windows_.DeleteAll();
}

bool Program::StartUp(const QString& file) {
    {
        ProductInfoBox box(nullptr);
        box.exec();
    }

    MainWindow* const main = new MainWindow(*this);  // created hidden
    windows_.SetMainWindow(main);
    current_ = std::make_unique<CurrentFile>(main);
    if (QMenu* menu = main->menus().submenu(IDM_RECENT_FILES))
        recent_ = new RecentFiles(menu, [this](const QString& path) { files_->OpenRecentFile(path); });
    helpSystem_ = InitializeIPF(help_, main, help::kHelpTable, ToQString(help_text::kLibraryName),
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
        main->menus().Enable(text->menuItem, false);
        main->configLine()->setText(ToQString(text->configLine));
    }
    commands_->SyncTaskList();

    estimate_.InitializeValues();
    estimate_.InitCalcMajor();
    estimate_.CalcDyn();
    estimate_.InitCalcSess();
    estimate_.InitCalcNet();
    estimate_.CalcAPPN();
    ShowInRememberedPlace(main, main->objectName(), false, [main] { PlaceByFrame(main, kMainX, kMainY); });
    estimate_.ShowOverallTotals();
    StartPrinterOnceShown();

    main->raise();
    main->activateWindow();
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
        windows_.mainWindow(),
        [this] {
            if (!ended_) printer_->PMGPrintOpen();
        },
        std::chrono::seconds(1));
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
        windows_.SaveGeometry(settings);
    }
    helpSystem_.reset();
    windows_.ReleaseAll();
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

void Program::PMGPrnDispErrorMsg(const QString& text) {
    MessageBox(windows_.mainWindow(), text, ToQString(print_text::kErrorTitle), 0,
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

std::pair<double, double> Program::TaskTotals(Frame f) const {
    return estimate_.TaskTotals(f);
}

// An offer once made stays until its command is taken (or the state of every field withdraws
// Set to defaults).
void Program::EditStateChanged(Frame f, EditState state) {
    MenuSet* m = windows_.menus(f);
    if (!m) return;
    if (state.defaultsChanged || state.everyField) m->Enable(IDM_SET_DEFAULTS, state.defaultsChanged);
    if (state.undoAvailable) m->Enable(IDM_UNDO, true);
}

bool Program::TotalsLineWanted(Frame f) const {
    return windows_.IsMenuItemChecked(f, IDM_STORAGE_TOTALS);
}

void Program::SetStatusLine(Frame f, std::string_view text) {
    if (TaskWindow* w = windows_.taskWindow(f)) w->SetStatusLine(ToQString(text));
}

void Program::SetMainTotalsLine(std::string_view text) {
    if (MainWindow* main = windows_.mainWindow()) main->totalsLine()->setText(ToQString(text));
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
    if (ChartDlgProc* chart = windows_.breakdownWindow()) chart->Fill(e);
    if (StorageChartWindow* chart = windows_.storageChartWindow()) chart->FillSoon(e);
    if (WhatIfWindow* whatIf = windows_.whatIfWindow()) whatIf->EstimateChanged();
}

}  // namespace kalmir::gui
