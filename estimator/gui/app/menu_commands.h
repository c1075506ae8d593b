#pragma once
// The commands of the main window's menus and task list: the task windows and the View
// windows opened, Print, Edit > Set to defaults and Undo changes, the configuration change,
// the View switches and the Help menu. The File menu's commands are FileCommands'.

#include <string_view>

#include "config_texts.h"

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

class Program;
class TaskWindow;
class WindowRegistry;

class MenuCommands {
public:
    explicit MenuCommands(Program& program);

    // A command of the main window's menus, by its identifier; any other identifier is ignored.
    void ProcessMenuItem(int id);

    // The task window of task list entry `index` for the current configuration; created on
    // first use, shown or restored afterwards. Nullptr when the configuration has none.
    TaskWindow* OpenTask(int index);
    void OpenBreakdown();
    void OpenStorageChart();
    void OpenWhatIf();
    // File > Print...: the Report Type dialog, once the printing thread has settled what it
    // can offer.
    void PrintReport();

    // SetDefault: every field to its default, into its spin button, then every calculation.
    void SetDefault();
    // Switches to the configuration already stored in `config` after the user's OK (the
    // question, or the notice `szError` when it is not empty). False, with `oldcfg` back in
    // `config`, when the user did not answer OK.
    bool UpdateCnfg(NodeType oldcfg, int currid, std::string_view parstrg, std::string_view szError);
    // A configuration change between a node type with subarea support and one without
    // (`subarea`: the new node type has it). The field table changes even while the Major
    // Node Activation window does not exist. The new configuration is already in effect.
    void EnableMajNodeFields(bool subarea);
    // The task windows hidden, and help with them.
    void HideDlgWindows();
    // The task list entries of the current node type.
    void SyncTaskList();
    // The main window active with the focus on its task list.
    void FocusTaskList();

private:
    void ProcessHelpItem(int id);
    void EditSetDefaults();
    void EditUndo();
    void ChangeConfiguration(int item);

    Program& program_;
    Estimate& estimate_;
    WindowRegistry& windows_;
    bool waitingForPrinter_ = false;
};

}  // namespace kalmir::gui
