#pragma once
// The main window (client procedure WinProc1): the overall totals line, the configuration
// line and the task list.

#include <QMainWindow>
#include <span>

#include "task_texts.h"

class QLabel;
class QListWidget;

namespace kalmir::gui {

class MenuSet;
class Program;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Program& program);

    MenuSet& menus() const { return *menus_; }
    QLabel* totalsLine() const { return totals_; }
    QLabel* configLine() const { return config_; }
    QListWidget* taskList() const { return list_; }
    // Makes the task list hold exactly `tasks` (the node type's entries, which always begin
    // with the same four), keeping a valid selection.
    void SetTaskEntries(std::span<const Task> tasks);

    // Geometry of the main frame in character cells.
    static constexpr int kWidthCells = 90, kHeightCells = 14;
    // The main window's identifier in the help table.
    static constexpr int kHelpWindow = 10000;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PlaceControls();
    // Tells a screen reader which entry of the task list has the focus.
    void AnnounceCurrentTask();

    Program& program_;
    MenuSet* menus_ = nullptr;
    QWidget* client_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* config_ = nullptr;
    QLabel* select_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace kalmir::gui
