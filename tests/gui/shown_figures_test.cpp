// The figures the windows show are those kalmir-cli gives for the same estimate: after
// opening a window over loaded values, a file or a capture, after the commands that replace
// many values (Set to defaults and Undo changes of the main window and of every task window,
// a change of node type) and after edits across the windows. Each case is driven through the
// windows, the estimate is saved, and every totals line on show (the main window's, each
// task window's, the Storage Breakdown window's) is compared with `kalmir-cli totals` on the
// saved file. Opening every window afterwards changes no value and brings no message.

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/main_window.h"
#include "app/menus.h"
#include "breakdown.h"
#include "capacity_texts.h"
#include "command_fixture.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "node_type.h"
#include "planning/chart_dialog.h"
#include "run_process.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A capture of an Interchange Node with MPC major nodes 5, READ addresses 20000 and WRITE
// addresses 30000 (the fields it leaves out become 0 or their default), every value within
// its limits.
const QByteArray kMpcCapture =
    "ISTS01I\nIST097I\nIST350I DISPLAY\nIST1345I\nIST1227I 99 ICN\n"
    "IST1227I 2 50\nIST1227I 3 256\nIST1227I 47 511\nIST1227I 120 5\nIST1227I 121 20000\n"
    "IST1227I 122 30000\nIST1227I 123 20000\nIST1227I 124 122880000\n";

// The same estimate with Defined PUs and a trace buffer, for a capture read over edits.
const QByteArray kPUsCapture =
    "ISTS01I\nIST097I\nIST350I DISPLAY\nIST1345I\nIST1227I 99 ICN\n"
    "IST1227I 2 50\nIST1227I 3 256\nIST1227I 47 511\nIST1227I 48 5\nIST1227I 50 7\n";

// One program driven through its windows, the boxes answered and the files chosen as
// scripted.
struct Desk {
    std::unique_ptr<gt::StartedProgram> started;
    gt::ScriptedChooser chooser;
    QTemporaryDir dir;
    int saves = 0;

    Program& p() const { return *started->program; }
    Estimate& e() const { return p().estimate(); }
    std::int32_t V(int n) const { return e().fieldlst[static_cast<std::size_t>(n)].Value; }

    TaskWindow* Open(int task) const {
        TaskWindow* w = p().commands().OpenTask(task);
        if (w && QTest::qWaitForWindowActive(w)) return w;
        return nullptr;
    }
    // Types the value into the field of the task's window and leaves the field.
    void Enter(int task, int n, int value) const {
        TaskWindow* w = Open(task);
        QVERIFY(w);
        SpinButton* spin = w->dialog()->Spin(n);
        QVERIFY(spin);
        gt::Type(spin, QString::number(value));
        gt::Leave(spin);
    }
    // A command of a task window's menu, its question answered with OK.
    void WindowCommand(int task, int id) const {
        TaskWindow* w = Open(task);
        QVERIFY(w);
        started->boxes.Expect(MBID_OK);
        w->ProcessDlgMenuItem(id);
        QCoreApplication::processEvents();
    }
    // A command of the main window's menu, each of its `questions` answered with OK.
    void MainCommand(int id, int questions = 1) const {
        for (int i = 0; i < questions; ++i) started->boxes.Expect(MBID_OK);
        p().commands().ProcessMenuItem(id);
        QCoreApplication::processEvents();
    }
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        f.write(bytes);
        return path;
    }
    // Open host data on the capture; `notices` boxes (a node type switch) answered with OK.
    void ReadCapture(const QByteArray& capture, int notices = 0) {
        const QString path = Write(QStringLiteral("capture-%1.txt").arg(++saves), capture);
        for (int i = 0; i < notices; ++i) started->boxes.Expect(MBID_OK);
        QVERIFY(p().files().OpenHostDataFile(path));
        QCoreApplication::processEvents();
    }
    // Save as a new file; its values become the Undo point.
    QString SaveAs() {
        const QString path = dir.filePath(QStringLiteral("estimate-%1.dat").arg(++saves));
        chooser.Expect(path);
        p().commands().ProcessMenuItem(IDM_SAVE_AS);
        return path;
    }
    void OpenUserData(const QString& path, int notices = 0) const {
        // Values that differ from the file last opened or saved are given up for the file.
        if (p().currentFile()->unsaved(e())) started->boxes.Expect(MBID_DISCARD);
        for (int i = 0; i < notices; ++i) started->boxes.Expect(MBID_OK);
        QVERIFY(p().files().OpenUserDataFile(path));
        QCoreApplication::processEvents();
    }
    void OpenEveryWindow() const {
        for (int task : TaskList(e().config)) QVERIFY(Open(task));
    }
};

// An estimate kalmir-cli saved: `kalmir-cli save --config CONFIG --set ...`.
QString CliSaved(const QTemporaryDir& dir, const std::string& config, const std::vector<std::string>& sets) {
    const QString path = dir.filePath(QStringLiteral("cli-%1.dat").arg(Q(config)));
    std::vector<std::string> args = {"save", "--config", config, "-o", path.toStdString()};
    for (const std::string& s : sets) {
        args.push_back("--set");
        args.push_back(s);
    }
    const auto run = kalmir::test::RunProcess(KALMIR_CLI, args);
    return run.status == 0 ? path : QString();
}

// A user data file of an Interchange Node whose values the rules between fields do not
// allow: READ addresses without MPC major nodes, and PIU trace buffers without their size.
QString OutsideTheRules(const QTemporaryDir& dir) {
    Estimate e;
    e.config = NodeType::InterchangeNode;
    e.InitializeValues();
    e.fieldlst[121].Value = 5;
    e.fieldlst[17].Value = 0;
    e.RecalculateAll();
    const QString path = dir.filePath(QStringLiteral("outside.dat"));
    return WriteUserDataFile(path.toStdString(), e) ? path : QString();
}

// Edits in every window of an Interchange Node, each within the limits the others give it.
void EditEverywhere(Desk& d) {
    struct Edit {
        int task, field, value;
    };
    const Edit edits[] = {
        {TASK_MAJOR, 48, 77},    {TASK_MAJOR, 50, 500},   {TASK_MAJOR, 7, 2},     {TASK_MAJOR, 17, 8},
        {TASK_MAJOR, 120, 2},    {TASK_MAJOR, 121, 300},  {TASK_NETWORK, 49, 20}, {TASK_NETWORK, 51, 300},
        {TASK_NETWORK, 52, 100}, {TASK_SESSION, 71, 250}, {TASK_SESSION, 81, 50}, {TASK_DYNAMIC, 63, 6},
        {TASK_APPN, 107, 4},
    };
    for (const Edit& e : edits) d.Enter(e.task, e.field, e.value);
}

// Every value of a fresh estimate of the node type.
std::vector<std::int32_t> FreshValues(NodeType config) {
    Estimate fresh;
    fresh.config = config;
    fresh.InitializeValues();
    std::vector<std::int32_t> v;
    for (const record& r : fresh.fieldlst) v.push_back(r.Value);
    return v;
}

std::vector<std::int32_t> Values(const Estimate& e) {
    std::vector<std::int32_t> v;
    for (const record& r : e.fieldlst) v.push_back(r.Value);
    return v;
}

// The counts bounded by another field's value are within it.
void VerifyBoundsHold(const Desk& d) {
    const std::pair<int, int> bounded[] = {{49, 48}, {51, 50}, {52, 51}, {71, 51}, {81, 48}, {22, 47}};
    for (auto [n, bound] : bounded)
        QVERIFY2(d.V(n) <= d.V(bound), qPrintable(QStringLiteral("field %1 (%2) above field %3 (%4)")
                                                      .arg(n)
                                                      .arg(d.V(n))
                                                      .arg(bound)
                                                      .arg(d.V(bound))));
}

struct Case {
    const char* name;
    std::function<std::unique_ptr<gt::StartedProgram>(const QTemporaryDir&)> start;
    std::function<void(Desk&)> act;
    std::function<void(const Desk&)> expect;
};

std::unique_ptr<gt::StartedProgram> StartAs(NodeType config) {
    return gt::Start(config);
}

const std::vector<Case>& Cases() {
    auto icn = [](const QTemporaryDir&) { return StartAs(NodeType::InterchangeNode); };
    auto addressesKept = [](const Desk& d) {
        QCOMPARE(d.V(121), 20000);
        QCOMPARE(d.V(122), 30000);
    };
    auto freshValues = [](const Desk& d) { QVERIFY(Values(d.e()) == FreshValues(d.e().config)); };
    static const std::vector<Case> cases = {
        {"a saved estimate with READ addresses above 9999, its window opened",
         [](const QTemporaryDir& dir) {
             return gt::StartWithFile(CliSaved(dir, "icn", {"120=2", "121=20000"}), NodeType::None);
         },
         [](Desk& d) { QVERIFY(d.Open(TASK_MAJOR)); }, [](const Desk& d) { QCOMPARE(d.V(121), 20000); }},
        {"a user data file outside the rules between fields, its window opened",
         [](const QTemporaryDir& dir) { return gt::StartWithFile(OutsideTheRules(dir), NodeType::None); },
         [](Desk& d) { QVERIFY(d.Open(TASK_MAJOR)); },
         [](const Desk& d) {
             QCOMPARE(d.V(121), 0);
             QCOMPARE(d.V(18), 0);
         }},
        {"a user data file outside the rules between fields opened over open windows", icn,
         [](Desk& d) {
             d.OpenEveryWindow();
             d.OpenUserData(OutsideTheRules(d.dir));
         },
         [](const Desk& d) {
             QCOMPARE(d.V(121), 0);
             // The values are no longer the file's, and the title says so.
             QVERIFY(d.p().windows().mainWindow()->isWindowModified());
         }},
        {"READ and WRITE addresses typed above 9999", icn,
         [](Desk& d) {
             d.Enter(TASK_MAJOR, 120, 5);
             d.Enter(TASK_MAJOR, 121, 20000);
             d.Enter(TASK_MAJOR, 122, 30000);
         },
         addressesKept},
        {"a capture with MPC addresses read with the Major window open", icn,
         [](Desk& d) {
             QVERIFY(d.Open(TASK_MAJOR));
             d.ReadCapture(kMpcCapture);
         },
         addressesKept},
        {"a capture with MPC addresses read before the Major window opens", icn,
         [](Desk& d) { d.ReadCapture(kMpcCapture); }, addressesKept},
        {"Set to defaults after a capture read with the Major window open", icn,
         [](Desk& d) {
             QVERIFY(d.Open(TASK_MAJOR));
             d.ReadCapture(kMpcCapture);
             d.MainCommand(IDM_SET_DEFAULTS);
         },
         freshValues},
        {"Set to defaults after a capture read without the windows", icn,
         [](Desk& d) {
             d.ReadCapture(kMpcCapture);
             d.MainCommand(IDM_SET_DEFAULTS);
         },
         freshValues},
        {"Set to defaults after edits in every window", icn,
         [](Desk& d) {
             EditEverywhere(d);
             d.MainCommand(IDM_SET_DEFAULTS);
         },
         freshValues},
        {"Set to defaults of the Major window under activated counts", icn,
         [](Desk& d) {
             d.Enter(TASK_MAJOR, 48, 77);
             d.Enter(TASK_MAJOR, 50, 500);
             d.Enter(TASK_NETWORK, 49, 20);
             d.Enter(TASK_NETWORK, 51, 300);
             d.Enter(TASK_SESSION, 71, 250);
             d.WindowCommand(TASK_MAJOR, IDM_SET_DEFAULTS);
         },
         [](const Desk& d) {
             QCOMPARE(d.V(48), 1);
             QCOMPARE(d.V(50), 1);
             VerifyBoundsHold(d);
         }},
        {"Set to defaults of each window after edits in every window", icn,
         [](Desk& d) {
             EditEverywhere(d);
             for (int task : TaskList(d.e().config)) d.WindowCommand(task, IDM_SET_DEFAULTS);
         },
         [](const Desk& d) { VerifyBoundsHold(d); }},
        {"Set to defaults of the Session window under no activated LUs", icn,
         [](Desk& d) {
             d.Enter(TASK_SESSION, 71, 0);
             d.Enter(TASK_NETWORK, 51, 0);
             d.WindowCommand(TASK_SESSION, IDM_SET_DEFAULTS);
         },
         [](const Desk& d) { VerifyBoundsHold(d); }},
        {"Set to defaults of the Major window over a file's counts, no other window opened",
         [](const QTemporaryDir& dir) {
             return gt::StartWithFile(CliSaved(dir, "icn", {"48=77", "50=500", "49=20", "51=300", "71=250"}),
                                      NodeType::None);
         },
         [](Desk& d) { d.WindowCommand(TASK_MAJOR, IDM_SET_DEFAULTS); },
         [](const Desk& d) {
             QCOMPARE(d.V(48), 1);
             VerifyBoundsHold(d);
         }},
        {"Undo changes of the Major window under activated counts", icn,
         [](Desk& d) {
             d.Enter(TASK_MAJOR, 48, 5);
             d.SaveAs();
             d.Enter(TASK_MAJOR, 48, 77);
             d.Enter(TASK_NETWORK, 49, 20);
             d.Enter(TASK_SESSION, 81, 50);
             d.WindowCommand(TASK_MAJOR, IDM_UNDO);
         },
         [](const Desk& d) {
             QCOMPARE(d.V(48), 5);
             VerifyBoundsHold(d);
         }},
        {"Undo changes of each window after edits in every window", icn,
         [](Desk& d) {
             d.SaveAs();
             EditEverywhere(d);
             for (int task : TaskList(d.e().config)) d.WindowCommand(task, IDM_UNDO);
         },
         freshValues},
        {"Undo changes of the main window after a capture over edits", icn,
         [](Desk& d) {
             EditEverywhere(d);
             d.SaveAs();
             d.ReadCapture(kPUsCapture);
             d.MainCommand(IDM_UNDO);
         },
         [](const Desk& d) { VerifyBoundsHold(d); }},
        {"a node type without subarea support chosen over edits", icn,
         [](Desk& d) {
             EditEverywhere(d);
             d.MainCommand(IDM_CONFIG_FIRST + 3);  // End node
         },
         freshValues},
        {"a node type with subarea support chosen before any window opened",
         [](const QTemporaryDir&) { return StartAs(NodeType::EndNode); },
         [](Desk& d) { d.MainCommand(IDM_CONFIG_FIRST); },  // Interchange node
         freshValues},
        {"Undo changes after a switch to a node type without subarea support", icn,
         [](Desk& d) {
             EditEverywhere(d);
             d.SaveAs();
             d.MainCommand(IDM_CONFIG_FIRST + 3);  // End node
             d.MainCommand(IDM_UNDO);
         },
         [](const Desk& d) {
             for (int n : {5, 6, 11, 12, 13, 22, 120, 121, 122, 123, 124}) QCOMPARE(d.V(n), 0);
             QCOMPARE(d.V(48), 77);
         }},
        {"a user data file opened over edits in open windows", icn,
         [](Desk& d) {
             const QString file = CliSaved(d.dir, "icn", {"48=77", "49=20", "120=2", "121=20000", "17=0"});
             EditEverywhere(d);
             d.OpenUserData(file);
         },
         [](const Desk& d) {
             QCOMPARE(d.V(49), 20);
             QCOMPARE(d.V(121), 20000);
         }},
        {"a user data file of another node type opened over open windows", icn,
         [](Desk& d) {
             const QString file = CliSaved(d.dir, "subarea", {"48=77", "49=20", "120=2", "121=20000"});
             EditEverywhere(d);
             d.OpenUserData(file, 1);
         },
         [](const Desk& d) {
             QCOMPARE(d.e().config, NodeType::Subarea);
             QCOMPARE(d.V(121), 20000);
         }},
        {"a capture of another node type read over open windows",
         [](const QTemporaryDir&) { return StartAs(NodeType::NetworkNode); },
         [](Desk& d) {
             d.OpenEveryWindow();
             d.ReadCapture(kMpcCapture, 1);
         },
         addressesKept},
    };
    return cases;
}

}  // namespace

class ShownFiguresTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gt::PinFont(); }

    void everyShownTotalIsTheCommandLinesOnTheSavedEstimate_data();
    void everyShownTotalIsTheCommandLinesOnTheSavedEstimate();

private:
    void VerifyShownTotals(Desk& d, const nlohmann::json& j);
};

void ShownFiguresTest::everyShownTotalIsTheCommandLinesOnTheSavedEstimate_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].name) << int(i);
}

// Every totals line on show against the command line's figures of the same estimate.
void ShownFiguresTest::VerifyShownTotals(Desk& d, const nlohmann::json& j) {
    Program& p = d.p();
    QCOMPARE(p.windows().mainWindow()->totalsLine()->text(), Q(j["totals_line"].get<std::string>()));
    for (Frame f : TaskFrames(d.e().config)) {
        TaskWindow* w = p.windows().taskWindow(f);
        if (!w) continue;
        const auto& t =
            j["tasks"][std::string(capacity_text::kCsvTaskKey[static_cast<std::size_t>(TaskOfFrame(f))])];
        QCOMPARE(w->statusLine()->text(),
                 Q(Estimate::TaskTotalsLine(t["common"].get<double>(), t["private"].get<double>())));
        // And every spin button shows the value the estimate holds.
        for (int n : w->dialog()->fields())
            if (const SpinButton* spin = w->dialog()->Spin(n))
                QVERIFY2(spin->currentValue() == d.V(n),
                         qPrintable(QStringLiteral("field %1 shows %2, holds %3")
                                        .arg(n)
                                        .arg(spin->currentValue())
                                        .arg(d.V(n))));
    }
    ChartDlgProc* chart = p.windows().breakdownWindow();
    QVERIFY(chart);
    const auto& b = j["breakdown"];
    const std::pair<int, double> figures[] = {
        {18155, b["common_above"].get<double>()},    {18165, b["common_below"].get<double>()},
        {18175, b["private_above"].get<double>()},   {18185, b["private_below"].get<double>()},
        {18025, b["common_dynamic"].get<double>()},  {18065, b["private_dynamic"].get<double>()},
        {18485, j["total"]["common"].get<double>()}, {18495, j["total"]["private"].get<double>()},
    };
    for (auto [id, kilobytes] : figures)
        QCOMPARE(chart->controls().as<QLabel>(id)->text(), Q(BreakdownText(kilobytes)));
    QCOMPARE(chart->controls().as<QLabel>(18305)->text(), Q(BlockText(b["dsdb_blocks"].get<double>())));
    QCOMPARE(chart->controls().as<QLabel>(18435)->text(), Q(BlockText(b["trsdb_blocks"].get<double>())));
}

void ShownFiguresTest::everyShownTotalIsTheCommandLinesOnTheSavedEstimate() {
    QFETCH(int, index);
    const Case& c = Cases()[static_cast<std::size_t>(index)];
    Desk d;
    QVERIFY(d.dir.isValid());
    d.started = c.start(d.dir);
    QVERIFY(d.started);
    Program& p = d.p();
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    c.act(d);
    if (QTest::currentTestFailed()) return;
    c.expect(d);
    if (QTest::currentTestFailed()) return;

    // The modified marker follows the values: on exactly while they differ from the file's.
    const CurrentFile* file = p.currentFile();
    QCOMPARE(p.windows().mainWindow()->isWindowModified(), !file->path().isEmpty() && file->modified(d.e()));

    const QString saved = d.SaveAs();
    const auto run =
        kalmir::test::RunProcess(KALMIR_CLI, {"totals", "--user-data", saved.toStdString(), "--json"});
    QCOMPARE(run.status, 0);
    const nlohmann::json j = nlohmann::json::parse(run.out);
    QCOMPARE(j["using_defaults"].get<bool>(), d.e().UsingDefaults == 1);
    VerifyShownTotals(d, j);
    if (QTest::currentTestFailed()) return;

    // Opening every window changes no value, brings no message and leaves the figures.
    const auto values = Values(d.e());
    d.OpenEveryWindow();
    QCoreApplication::processEvents();
    QVERIFY(Values(d.e()) == values);
    QVERIFY(!p.windows().mainWindow()->isWindowModified());
    VerifyShownTotals(d, j);
    QVERIFY2(d.started->boxes.unexpected.isEmpty(),
             qPrintable(d.started->boxes.unexpected.join(QLatin1Char('|'))));
    QVERIFY(d.chooser.unexpected.isEmpty());
    QVERIFY(d.started->modals.unexpected.isEmpty());
}

QTEST_MAIN(ShownFiguresTest)
#include "shown_figures_test.moc"
