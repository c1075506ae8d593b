// A field's limits and availability have one source: for every node type and a table of
// main-field values, each spin button of every window shows the limits the core gives the
// field (LimitsOf, which the field table holds too) and is available, with its label,
// exactly when the core says so (IsEnabled), whether the values were there when the windows
// opened or were entered into the open windows.

#include <QTest>
#include <vector>

#include "config_texts.h"
#include "estimate.h"
#include "field_ids.h"
#include "field_rules.h"
#include "gui_fixture.h"
#include "node_type.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "validation.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

struct Row {
    const char* name;
    std::vector<FieldValue> values;
};

// The main fields of every rule between fields, each at 0 and open.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"main fields at 0",
         {{kTOLVs, 0},
          {kQ58s, 0},
          {kCTCs, 0},
          {kSNAPUs, 0},
          {kPIUTraceBuffSize, 0},
          {kSAWBuffersSize, 0},
          {kDependentLUs, 0},
          {kDefinedPUs, 0},
          {kDefinedLUs, 0},
          {kActivatedLUs, 0},
          {kSwitchedNodes, 0},
          {kMPCMajorNodes, 0},
          {kREADAddresses, 0},
          {kWRITEAddresses, 0},
          {kSessionManagerApplications, 0}}},
        {"main fields open",
         {{kTOLVs, 3},
          {kQ58s, 2},
          {kXCAMajorNodes, 5},
          {kCTCs, 4},
          {kSNAPUs, 7},
          {kPIUTraceBuffSize, 8},
          {kSAWBuffersSize, 3},
          {kDependentLUs, 10},
          {kMaxSubareaNumber, 300},
          {kDefinedPUs, 10},
          {kDefinedLUs, 40},
          {kActivatedLUs, 20},
          {kSwitchedNodes, 3},
          {kMPCMajorNodes, 2},
          {kREADAddresses, 3},
          {kWRITEAddresses, 4},
          {kSessionManagerApplications, 1}}},
        {"large counts",
         {{kTOLVs, 9999},
          {kQ58s, 9999},
          {kXCAMajorNodes, 989901},
          {kSNAPUs, 9999},
          {kDependentLUs, 999999},
          {kDefinedPUs, 999999},
          {kDefinedLUs, 999999},
          {kActivatedLUs, 99999},
          {kMPCMajorNodes, 9999},
          {kREADAddresses, 999999},
          {kSwitchedNodes, 999999}}},
        {"activated LUs of 0 under defined ones",
         {{kDefinedLUs, 30}, {kActivatedLUs, 0}, {kPIUTraceBuffSize, 32}, {kSAWBuffersSize, 0}, {kQ58s, 1}}},
    };
    return rows;
}

// Every field of every open window against the core.
QString DifferencesFromTheCore(Program& p) {
    const Estimate& e = p.estimate();
    QStringList out;
    for (Frame f : TaskFrames(e.config)) {
        TaskWindow* w = p.windows().taskWindow(f);
        if (!w) {
            out << QStringLiteral("window %1 not open").arg(int(f));
            continue;
        }
        for (int n : w->dialog()->fields()) {
            const SpinButton* spin = w->dialog()->Spin(n);
            if (!spin) continue;
            const Limits l = LimitsOf(e, n);
            const record& r = e.fieldlst[static_cast<std::size_t>(n)];
            const bool enabled = IsEnabled(e, n);
            if (spin->lowerLimit() != l.min || spin->upperLimit() != l.max)
                out << QStringLiteral("field %1 shows %2 to %3, the core gives %4 to %5")
                           .arg(n)
                           .arg(spin->lowerLimit())
                           .arg(spin->upperLimit())
                           .arg(l.min)
                           .arg(l.max);
            if (r.Min != l.min || r.Max != l.max)
                out << QStringLiteral("field %1 holds %2 to %3, the core gives %4 to %5")
                           .arg(n)
                           .arg(r.Min)
                           .arg(r.Max)
                           .arg(l.min)
                           .arg(l.max);
            if (spin->isEnabled() != enabled || w->dialog()->Label(n)->isEnabled() != enabled)
                out << QStringLiteral("field %1 %2 available, the core says %3")
                           .arg(n)
                           .arg(spin->isEnabled() ? QStringLiteral("is") : QStringLiteral("is not"))
                           .arg(enabled);
        }
    }
    return out.join(u'\n');
}

void OpenEveryWindow(Program& p) {
    for (int task : TaskList(p.estimate().config)) {
        TaskWindow* w = p.commands().OpenTask(task);
        QVERIFY(w && QTest::qWaitForWindowActive(w));
    }
}

}  // namespace

class FieldLimitsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void everyWindowShowsTheCoresLimits_data();
    void everyWindowShowsTheCoresLimits();
};

void FieldLimitsTest::everyWindowShowsTheCoresLimits_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("row");
    for (NodeType config : kNodeTypes)
        for (std::size_t i = 0; i < Rows().size(); ++i)
            QTest::newRow(qPrintable(
                QStringLiteral("%1, %2").arg(FindConfigText(config)->nodeType.data(), Rows()[i].name)))
                << config << int(i);
}

void FieldLimitsTest::everyWindowShowsTheCoresLimits() {
    QFETCH(NodeType, config);
    QFETCH(int, row);
    const Row& values = Rows()[static_cast<std::size_t>(row)];
    // The values in the table as the windows open (as a file leaves them, rules or not).
    {
        auto s = test::Start(config);
        QVERIFY(s);
        Program& p = *s->program;
        Estimate& e = p.estimate();
        for (const FieldValue& v : values.values)
            e.fieldlst[static_cast<std::size_t>(v.field)].Value = v.value;
        e.RecalculateAll();
        OpenEveryWindow(p);
        const QString difference = DifferencesFromTheCore(p);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
    // The values entered into the open windows, one field after another.
    auto s = test::Start(config);
    QVERIFY(s);
    Program& p = *s->program;
    OpenEveryWindow(p);
    for (int i = 0; i < 2; ++i)  // a second time, once every dependant is open
        for (const FieldValue& v : values.values) {
            TaskDialog* d = p.editing().SelectDlg(p.estimate().fieldlst[static_cast<std::size_t>(v.field)]);
            QVERIFY(d);
            if (v.field == kSessionManagerApplications) {
                test::Click(d, QStringLiteral("radio_%1").arg(v.value ? 11015 : 11025));
            } else if (SpinButton* spin = d->Spin(v.field); spin->isEnabled()) {
                spin->setCurrentValue(v.value);
            }
            QCoreApplication::processEvents();
        }
    const QString difference = DifferencesFromTheCore(p);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(FieldLimitsTest)
#include "field_limits_test.moc"
