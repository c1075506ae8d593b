// Every range message the rules between fields return is shown, whatever brought the entry:
// a window's loading and a change of node type with the Major Node Activation window open
// correct values too, and say so.

#include <QTest>
#include <functional>

#include "config_texts.h"
#include "estimate.h"
#include "field_ids.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

struct Case {
    const char* name;
    NodeType config;
    std::function<void(test::StartedProgram&)> act;
    int messages;  // about Comm. subareas
};

const QString kCommSubareasMessage = QStringLiteral("The value you entered for Comm. subareas");

const Case kCases[] = {
    // A file may give Comm. subareas a minimum above the 0 the node type holds them at: the
    // window's loading corrects the field, and so does the hold that follows it.
    {"a window's loading", NodeType::NetworkNode,
     [](test::StartedProgram& s) {
         s.program->estimate().fieldlst[kCommSubareas].Min = 5;
         s.boxes.Expect(MBID_OK);
         s.boxes.Expect(MBID_OK);
         QVERIFY(s.program->commands().OpenTask(TASK_MAJOR));
     },
     2},
    // A capture may leave Max subarea number at 0: the switch to a node type with subarea
    // support gives Comm. subareas 1, above it.
    {"a change to a node type with subarea support", NodeType::EndNode,
     [](test::StartedProgram& s) {
         Program& p = *s.program;
         TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
         QVERIFY(major);
         major->dialog()->Spin(kMaxSubareaNumber)->setCurrentValue(0);  // not checked until left
         p.estimate().config = NodeType::InterchangeNode;
         s.boxes.Expect(MBID_OK);
         p.commands().EnableMajNodeFields(true);
     },
     1},
};

}  // namespace

class EntryMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void everyCorrectionIsTold_data();
    void everyCorrectionIsTold();
};

void EntryMessagesTest::everyCorrectionIsTold_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < std::size(kCases); ++i) QTest::newRow(kCases[i].name) << int(i);
}

void EntryMessagesTest::everyCorrectionIsTold() {
    QFETCH(int, row);
    const Case& c = kCases[row];
    auto s = test::Start(c.config);
    QVERIFY(s);
    c.act(*s);
    QCoreApplication::processEvents();
    int told = 0;
    for (const MessageRequest& m : s->boxes.shown) told += m.text.startsWith(kCommSubareasMessage) ? 1 : 0;
    QCOMPARE(told, c.messages);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(u'\n')));
}

QTEST_MAIN(EntryMessagesTest)
#include "entry_messages_test.moc"
