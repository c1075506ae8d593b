/*
 * Sweeps one field of an estimate over a range of values and draws the resulting storage totals as
 * lines, with a summary text and a CSV export. Run reads the controls, hands the values to
 * RunSweep, collects one point per row, then updates chart and summary, and at its end stores a
 * copy of the estimate from which the export recomputes its rows. EstimateChanged starts a timer
 * that either runs the sweep again or marks it stale. config_ remembers the node type the field
 * and task lists were filled for, and a difference from the estimate's own means they must be
 * refilled.
 */
#include "what_if.h"

#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "capacity_texts.h"
#include "config_texts.h"
#include "dialog_builder.h"
#include "estimate.h"
#include "export_texts.h"
#include "field_table.h"
#include "file_chooser.h"
#include "format.h"
#include "message_box.h"
#include "qt_text.h"
#include "string_table.h"
#include "sweep.h"
#include "task_texts.h"
#include "user_data_file.h"
#include "validation.h"

namespace kalmir::gui {
namespace {
namespace ct = capacity_text;
namespace et = export_text;

// The totals come in kilobytes while the axis and the summary show megabytes: 1536 gives 1.5. The
// parameter is a double, so the division keeps the fraction even for whole totals.
double Megabytes(double kilobytes) {
    return kilobytes / 1024;
}

// The x axis shows whole values of the field, each once: a tick every 1, 2 or 5 times a power
// of ten, the smallest of those that puts at most kTicks intervals on the range.
void SetWholeTicks(QValueAxis* axis, double first, double last) {
    constexpr double kTicks = 8;
    constexpr std::array<double, 3> kMultiples = {1, 2, 5};
    double power = 1;
    std::size_t multiple = 0;
    // The candidates run 1, 2, 5, 10, 20, 50 and so on, and the first that covers the range in
    // kTicks intervals wins. For 1 to 100 the range is 99: 10 covers only 80, 20 covers 160, so
    // the interval is 20. As the smallest candidate is 1, the interval is a whole number, which
    // the axis label format %d relies on.
    while (kMultiples[multiple] * power * kTicks < last - first) {
        if (++multiple == kMultiples.size()) {
            multiple = 0;
            power *= 10;
        }
    }
    const double interval = kMultiples[multiple] * power;
    // Fixed ticks while range and interval change: a small interval on the old wide range, or
    // the old one on a new wide range, would lay out a tick for every whole value on the way.
    axis->setTickType(QValueAxis::TicksFixed);
    axis->setRange(first, last);
    axis->setTickInterval(interval);
    // Dynamic ticks are counted from the anchor, so it is put on a multiple of the interval at or
    // below the range's start. A range starting at 37 with an interval of 10 is anchored at 30 and
    // labelled 40, 50, 60 rather than 37, 47, 57.
    axis->setTickAnchor(std::floor(first / interval) * interval);
    axis->setTickType(QValueAxis::TicksDynamic);
}

}  // namespace

// Builds the controls and the chart, connects them, and fills the lists last, when the widgets
// FillFields and FieldChosen write to exist. Qt deletes the window when it closes, so it must be
// created with new and a pointer to it does not outlive the closing.
WhatIfWindow::WhatIfWindow(const Estimate& estimate, QWidget* owner, HelpRouter* help)
    : QDialog(owner), estimate_(estimate) {
    setObjectName(QStringLiteral("what_if"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(ToQString(ct::kWhatIfTitle));
    // The file dialog of the program's other commands, with their help; whether a file that
    // exists is replaced is asked afterwards, in the program's own box.
    chooser_ = [help](QWidget* parent, const QString& title, const QString& filter) {
        QFileDialog dialog(parent, title);
        dialog.setObjectName(QStringLiteral("what_if_chooser"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(filter);
        ConnectFileDialogHelp(&dialog, help);
        // An empty path stands for a cancelled dialog, and ExportCsv then stops without a message.
        // The test for an empty selection also guards constFirst, which needs at least one entry.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };

    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("what_if_field"));
    from_ = new QSpinBox(this);
    from_->setObjectName(QStringLiteral("what_if_from"));
    to_ = new QSpinBox(this);
    to_->setObjectName(QStringLiteral("what_if_to"));
    step_ = new QSpinBox(this);
    step_->setObjectName(QStringLiteral("what_if_step"));
    // The lower limit of 1 keeps a step of zero, which would never advance, from reaching
    // SweepValues::ByStep.
    step_->setRange(1, std::numeric_limits<int>::max());
    showTask_ = new QCheckBox(MnemonicText(ct::kWhatIfShowTask), this);
    showTask_->setObjectName(QStringLiteral("what_if_show_task"));
    task_ = new QComboBox(this);
    task_->setObjectName(QStringLiteral("what_if_task"));
    // The check box starts unchecked and sends no toggled signal for that, so the list has to be
    // disabled here to match it.
    task_->setEnabled(false);
    for (QSpinBox* s : {from_, to_, step_}) {
        s->setAlignment(Qt::AlignRight);
        s->setMinimumWidth(110);
    }

    auto* form = new QFormLayout;
    form->addRow(BuddyLabel(ct::kWhatIfField, field_, this), field_);
    auto* range = new QHBoxLayout;
    range->addWidget(BuddyLabel(ct::kWhatIfFrom, from_, this));
    range->addWidget(from_);
    range->addWidget(BuddyLabel(ct::kWhatIfTo, to_, this));
    range->addWidget(to_);
    range->addWidget(BuddyLabel(ct::kWhatIfStep, step_, this));
    range->addWidget(step_);
    range->addStretch(1);
    form->addRow(range);
    auto* taskRow = new QHBoxLayout;
    taskRow->addWidget(showTask_);
    taskRow->addWidget(BuddyLabel(ct::kWhatIfTask, task_, this));
    taskRow->addWidget(task_, 1);
    form->addRow(taskRow);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    common_ = new QLineSeries;
    common_->setName(ToQString(ct::kWhatIfCommonSeries));
    private_ = new QLineSeries;
    private_->setName(ToQString(ct::kWhatIfPrivateSeries));
    taskCommon_ = new QLineSeries;
    taskPrivate_ = new QLineSeries;
    current_ = new QScatterSeries;
    current_->setMarkerSize(11);
    moved_ = new QScatterSeries;
    moved_->setName(ToQString(ct::kWhatIfMovedSeries));
    moved_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    moved_->setMarkerSize(7);
    // Apart from every line's colour, and readable on a light or a dark theme.
    moved_->setColor(palette().color(QPalette::WindowText));
    moved_->setBorderColor(palette().color(QPalette::Window));
    // The series must belong to the chart before the loop further down can attach the axes to
    // them, and so must the axes. Adding a series also passes its ownership to the chart, which
    // the chart view owns in turn.
    for (QAbstractSeries* s : std::initializer_list<QAbstractSeries*>{common_, private_, taskCommon_,
                                                                      taskPrivate_, current_, moved_})
        chart->addSeries(s);
    xAxis_ = new QValueAxis;
    xAxis_->setLabelFormat(QStringLiteral("%d"));
    yAxis_ = new QValueAxis;
    yAxis_->setTitleText(ToQString(ct::kMegabytes));
    yAxis_->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(xAxis_);
        s->attachAxis(yAxis_);
    }
    view_ = new QChartView(chart, this);
    view_->setObjectName(QStringLiteral("what_if_chart"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setMinimumSize(560, 320);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("what_if_summary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    run_ = buttons->addButton(MnemonicText(ct::kWhatIfRun), QDialogButtonBox::ApplyRole);
    run_->setObjectName(QStringLiteral("what_if_run"));
    run_->setDefault(true);
    export_ = buttons->addButton(MnemonicText(ct::kWhatIfExport), QDialogButtonBox::ActionRole);
    export_->setObjectName(QStringLiteral("what_if_export"));
    // There is nothing to export until a Run has completed. Run enables the button and MarkStale
    // disables it again.
    export_->setEnabled(false);
    auto* close = buttons->addButton(MnemonicText(ct::kWhatIfClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("what_if_close"));
    connect(run_, &QPushButton::clicked, this, [this] { Run(); });
    connect(export_, &QPushButton::clicked, this, [this] { ExportCsv(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(view_, 1);
    layout->addWidget(summary_);
    layout->addWidget(buttons);

    connect(field_, &QComboBox::currentIndexChanged, this, [this] { FieldChosen(); });
    connect(showTask_, &QCheckBox::toggled, task_, &QWidget::setEnabled);
    // Showing or hiding the task lines needs a new sweep, because their points are collected only
    // while a task is chosen. Before the first completed Run sweptField_ is not set, and the
    // controls then change nothing in the chart.
    connect(showTask_, &QCheckBox::toggled, this, [this] {
        if (sweptField_ >= 0) Run();
    });
    connect(task_, &QComboBox::currentIndexChanged, this, [this] {
        if (sweptField_ >= 0 && showTask_->isChecked()) Run();
    });

    // A single shot with no delay fires once control is back in the event loop. Several calls of
    // EstimateChanged during one event restart the same timer and so lead to one sweep, not one
    // each.
    follow_ = new QTimer(this);
    follow_->setSingleShot(true);
    follow_->setInterval(0);
    connect(follow_, &QTimer::timeout, this, [this] {
        // A sweep of another node type's estimate is out of date however short it is; the
        // field list follows the node type at once.
        const bool nodeTypeChanged = estimate_.config != config_;
        // The comparison had to be made before this call: FillFields sets config_ to the new node
        // type, so comparing again for the test below would find no difference and sweep at once.
        if (nodeTypeChanged) FillFields();
        // A sweep of more than kFollowValues values is not repeated for each edit of the estimate.
        // It is marked as out of date and waits for the user to press Run.
        if (nodeTypeChanged || sweptCount_ > kFollowValues) {
            MarkStale();
            return;
        }
        Run();
    });

    FillFields();
    resize(760, 600);
}

// Refills the field and task lists for the estimate's present node type and keeps the chosen field
// if the new list still has it. Returns false only when a field had been chosen and is gone; the
// first entry then takes its place and the summary says so. The very first filling has no earlier
// choice and returns true.
bool WhatIfWindow::FillFields() {
    const QVariant chosen = field_->currentData();
    config_ = estimate_.config;
    int at = -1;
    {
        // Clearing and refilling moves the current index several times. Unblocked, each move would
        // call FieldChosen and overwrite the range the user has typed.
        const QSignalBlocker block(field_);
        field_->clear();
        for (const FieldRow& row : WindowFields(config_))
            // A sweep of a field the node type holds at 0 whatever is asked would only draw
            // flat lines that seem to say the resource costs nothing.
            if (CanCostStorage(row.field, config_))
                field_->addItem(
                    ToQString(Format(ct::kWhatIfFieldEntry, kTaskNames[static_cast<std::size_t>(row.task)],
                                     LoadString(kLabelBase + row.field), row.field)),
                    row.field);
        if (chosen.isValid()) at = field_->findData(chosen);
        if (at >= 0) field_->setCurrentIndex(at);
    }
    FillTasks();
    // The same field stays chosen, so from, to and step keep the user's values. Otherwise
    // FieldChosen must be called by hand, since the blocked signals did not report the new current
    // entry.
    if (at >= 0) return true;
    FieldChosen();
    if (!chosen.isValid()) return true;
    const int gone = chosen.toInt();
    const ConfigText* type = FindConfigText(config_);
    summary_->setText(summary_->text() + QLatin1Char(' ') +
                      ToQString(Format(ct::kWhatIfFieldGone, type ? type->nodeType : std::string_view{},
                                       LoadString(kLabelBase + gone), gone)));
    view_->setAccessibleDescription(summary_->text());
    return false;
}

// Refills the task list and keeps the chosen task where the node type still has it; otherwise the
// first entry stays current. Signals are blocked because a change of index would start a Run in
// the middle of the refilling.
void WhatIfWindow::FillTasks() {
    const QVariant chosen = task_->currentData();
    const QSignalBlocker block(task_);
    task_->clear();
    for (const TaskStorage& t : TasksOfNodeType(estimate_))
        task_->addItem(ToQString(kTaskNames[static_cast<std::size_t>(t.task)]), t.task);
    if (const int at = chosen.isValid() ? task_->findData(chosen) : -1; at >= 0) task_->setCurrentIndex(at);
}

// Marks the drawn sweep as no longer matching the estimate, while chart and figures stay visible.
// The early return keeps the note from being added to the summary again at each further edit; the
// next completed Run writes a new summary and clears the flag.
void WhatIfWindow::MarkStale() {
    if (stale_) return;
    stale_ = true;
    // The CSV would carry figures of an estimate that is gone; Run makes it current.
    export_->setEnabled(false);
    summary_->setText(summary_->text() + QLatin1Char(' ') + ToQString(ct::kWhatIfStale));
    view_->setAccessibleDescription(summary_->text());
}

// Proposes a range and a step for the newly chosen field. It changes only the three spin boxes:
// the chart keeps the last sweep until Run.
void WhatIfWindow::FieldChosen() {
    const int n = field_->currentData().toInt();
    if (!IsUsedField(n)) return;
    // Any value the field can ever hold may be asked for; values beyond its present limits
    // are moved by the range check, and the sweep shows them as moved.
    const Limits widest = WidestLimits(n);
    const record& r = estimate_.fieldlst[static_cast<std::size_t>(n)];
    // The range has to be set before the values, because a spin box clamps a value to the range it
    // has at that moment, here still the previous field's.
    for (QSpinBox* s : {from_, to_}) s->setRange(widest.min, widest.max);
    // The present limits, or the widest where those leave nothing to sweep.
    const std::int32_t low = r.Max > r.Min ? r.Min : widest.min, high = r.Max > r.Min ? r.Max : widest.max;
    from_->setValue(low);
    to_->setValue(high);
    // Computed in 64 bits, as the distance between two 32-bit limits can exceed 32 bits. A
    // hundredth of it is the step: limits of 0 and 1000 give 10, while 0 and 50 would give 0 and
    // are raised to 1.
    const std::int64_t span = std::int64_t{high} - low;
    step_->setValue(static_cast<int>(std::max<std::int64_t>(1, span / 100)));
}

// Sweeps the field with the controls as they stand and shows the result. Returns false, with the
// previous sweep's lines and stored copy left in place, if the chosen field was dropped, is not a
// used one, or the range holds too many values. The members that describe the sweep are set only
// at the end, after the chart and summary are complete.
bool WhatIfWindow::Run() {
    // Asked before the field list followed a change of the node type: a field that the new
    // node type dropped is not swept in its place without a word.
    if (estimate_.config != config_ && !FillFields()) {
        MarkStale();
        return false;
    }
    const int n = field_->currentData().toInt();
    if (!IsUsedField(n)) return false;
    const int from = from_->value(), to = to_->value(), step = step_->value();
    const SweepValues values = SweepValues::ByStep(from, to, step);
    if (values.size() > kMaxValues) {
        MessageBox(this, ToQString(Format(ct::kWhatIfTooMany, from, to, step, values.size(), kMaxValues)),
                   ToQString(ct::kWhatIfTitle), ct::kIdWhatIfTooMany,
                   MB_OK | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE);
        return false;
    }

    // -1 means that no task lines are wanted. Otherwise the number is the one FillTasks stored
    // with the entry, and it also indexes the table of short task names below.
    const int task = showTask_->isChecked() ? task_->currentData().toInt() : -1;
    QList<QPointF> common, priv, taskCommon, taskPrivate;
    common.reserve(static_cast<qsizetype>(values.size()));
    priv.reserve(static_cast<qsizetype>(values.size()));
    // The values not used as asked: markers at both totals, and why, by Correction.
    QList<QPointF> moved;
    // Indexed by the numeric value of Correction, so those values must stay below the array's
    // size.
    std::array<long long, 4> why{};
    int mainField = -1;
    long long othersMoved = 0;
    // Both limits start at 0, so the vertical axis always includes zero and the height of a line
    // shows the whole amount, not just its variation.
    double low = 0, high = 0;
    auto widen = [&](double mb) {
        low = std::min(low, mb);
        high = std::max(high, mb);
    };
    // Each point stands at the value asked for, even if another one was used. If 50 is asked for
    // and 40 is used, the figures for 40 are drawn at 50 and marked as moved. The lambda writes to
    // local lists, which are read as soon as RunSweep returns.
    RunSweep(estimate_, {}, n, values, nullptr, [&](const SweepRow& row) {
        const Estimate& e = row.estimate;
        const double x = row.requested;
        const RangeCorrection* own = nullptr;
        bool others = false;
        for (const RangeCorrection& c : row.moved) {
            if (c.field == n)
                own = &c;
            else
                others = true;
        }
        if (own) {
            ++why[static_cast<std::size_t>(own->cause)];
            if (own->cause == Correction::MainField) mainField = own->mainField;
        }
        // Counts rows, not corrections: a value that moves three other fields adds one.
        if (others) ++othersMoved;
        // Appended as a pair, common then private total, at the same x. The thinning below steps
        // through the list in pairs and depends on this order.
        if (row.value != row.requested) {
            moved.append({x, Megabytes(e.totalcommon)});
            moved.append({x, Megabytes(e.totalprivate)});
        }
        common.append({x, Megabytes(e.totalcommon)});
        priv.append({x, Megabytes(e.totalprivate)});
        widen(Megabytes(e.totalcommon));
        widen(Megabytes(e.totalprivate));
        if (task >= 0)
            for (const TaskStorage& t : TasksOfNodeType(e))
                if (t.task == task) {
                    taskCommon.append({x, Megabytes(t.common)});
                    taskPrivate.append({x, Megabytes(t.priv)});
                    widen(Megabytes(t.common));
                    widen(Megabytes(t.priv));
                }
    });
    common_->replace(common);
    private_->replace(priv);
    taskCommon_->replace(taskCommon);
    taskPrivate_->replace(taskPrivate);
    taskCommon_->setVisible(task >= 0);
    taskPrivate_->setVisible(task >= 0);
    if (task >= 0) {
        const std::string name(ct::kTaskShort[static_cast<std::size_t>(task)]);
        taskCommon_->setName(ToQString(Format(ct::kWhatIfTaskCommon, name)));
        taskPrivate_->setName(ToQString(Format(ct::kWhatIfTaskPrivate, name)));
    }

    // Rounds up so that at most kMaxMovedMarkers pairs are drawn. Were that limit 100, 250 moved
    // values would give a stride of 3 and 84 pairs. The index advances by twice the stride because
    // each moved value takes two entries.
    const qsizetype stride =
        std::max<qsizetype>(1, (moved.size() / 2 + kMaxMovedMarkers - 1) / kMaxMovedMarkers);
    QList<QPointF> markers;
    for (qsizetype i = 0; i < moved.size(); i += 2 * stride) markers << moved[i] << moved[i + 1];
    moved_->replace(markers);
    moved_->setVisible(!markers.isEmpty());

    // The current value, with the estimate's own totals.
    const std::int32_t now = estimate_.fieldlst[static_cast<std::size_t>(n)].Value;
    current_->setName(ToQString(Format(ct::kWhatIfCurrent, now)));
    current_->replace(
        {QPointF(now, Megabytes(estimate_.totalcommon)), QPointF(now, Megabytes(estimate_.totalprivate))});
    widen(Megabytes(estimate_.totalcommon));
    widen(Megabytes(estimate_.totalprivate));

    // The horizontal range also takes in the field's current value, which may lie outside the
    // sweep, so its marker stays visible. Taking minimum and maximum makes the order of the first
    // and last value irrelevant, and a range of a single value is widened by 1.
    const double first =
        std::min<double>({static_cast<double>(from), static_cast<double>(values[values.size() - 1]),
                          static_cast<double>(now)});
    const double last =
        std::max<double>({static_cast<double>(from), static_cast<double>(values[values.size() - 1]),
                          static_cast<double>(now)});
    SetWholeTicks(xAxis_, first, last == first ? first + 1 : last);
    xAxis_->setTitleText(ToQString(LoadString(kLabelBase + n)));
    yAxis_->setRange(low, high == low ? low + 1 : high);
    yAxis_->applyNiceNumbers();
    const QString title = ToQString(Format(ct::kWhatIfChartTitle, LoadString(kLabelBase + n)));
    view_->chart()->setTitle(title);

    std::string text = values.size() == 1
                           ? Format(ct::kWhatIfSummaryOne, from, common.front().y(), priv.front().y())
                           : Format(ct::kWhatIfSummary, values.size(), from, values[values.size() - 1],
                                    common.front().y(), common.back().y(), priv.front().y(), priv.back().y());
    text += " " + Format(ct::kWhatIfCurrentNote, now, Megabytes(estimate_.totalcommon),
                         Megabytes(estimate_.totalprivate));
    // The reasons are counted for the swept field alone; corrections of other fields are reported
    // together in a sentence of their own. A reason that did not occur adds nothing to the text.
    auto count = [&](Correction c) { return why[static_cast<std::size_t>(c)]; };
    if (count(Correction::Limit) > 0) text += " " + Format(ct::kWhatIfMovedLimits, count(Correction::Limit));
    if (count(Correction::Dirsize) > 0)
        text += " " + Format(ct::kWhatIfMovedDirsize, count(Correction::Dirsize));
    if (count(Correction::NodeType) > 0)
        text += " " + Format(ct::kWhatIfMovedNodeType, count(Correction::NodeType),
                             FindConfigText(config_)->nodeType);
    if (count(Correction::MainField) > 0)
        text += " " + Format(ct::kWhatIfMovedMainField, count(Correction::MainField),
                             LoadString(kLabelBase + mainField), mainField);
    if (othersMoved > 0) text += " " + Format(ct::kWhatIfOthersMoved, othersMoved);
    summary_->setText(ToQString(text));
    view_->setAccessibleName(title);
    view_->viewport()->setAccessibleName(title);  // the drawing area, which takes the focus for the view
    view_->setAccessibleDescription(summary_->text());
    QAccessibleEvent event(view_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);

    // The CSV is built from this copy only when it is asked for (Export): an edit the sweep
    // follows does not pay for it.
    swept_ = std::make_unique<Estimate>(estimate_);
    swept_->SetDisplay(nullptr);
    sweptValues_ = values;
    sweptField_ = n;
    sweptCount_ = values.size();
    stale_ = false;
    export_->setEnabled(true);
    return true;
}

// Repeats the stored sweep and returns it as CSV text, or an empty string if there has been no
// sweep. The head needs an estimate from a row, so it is written when the first row arrives,
// recognised by the text still being empty.
std::string WhatIfWindow::csv() const {
    std::string out;
    if (!swept_) return out;
    RunSweep(*swept_, {}, sweptField_, sweptValues_, nullptr, [&](const SweepRow& row) {
        if (out.empty()) out = SweepCsvHead(row.estimate);
        AppendSweepCsvLine(out, row);
    });
    return out;
}

// Asks for a file, confirms replacing an existing one, and only then computes the CSV, so a
// cancelled export costs no sweep. Returns true only once the file is written; cancelling is
// silent, while a failed write is reported in a box.
bool WhatIfWindow::ExportCsv() {
    if (!swept_ || stale_) return false;
    const QString path = chooser_(this, ToQString(ct::kWhatIfExportTitle), ToQString(ct::kWhatIfCsvFilter));
    if (path.isEmpty()) return false;
    const std::string name = path.toStdString();
    if (QFileInfo::exists(path) &&
        MessageBox(this, ToQString(Format(et::kReplaceQuestion, name)), ToQString(et::kReplaceTitle),
                   et::kIdReplaceFile, MB_OKCANCEL | MB_ICONQUESTION | MB_HELP | MB_MOVEABLE) != MBID_OK)
        return false;
    const std::string text = csv();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (FileResult r = WriteFileAtomically(name, std::span(bytes, text.size())); !r) {
        MessageBox(this, ToQString(Format(ct::kWhatIfExportFailed, r.message)), ToQString(ct::kWhatIfTitle),
                   ct::kIdWhatIfExportFailed, MB_OK | MB_ICONHAND | MB_HELP | MB_MOVEABLE, true);
        return false;
    }
    summary_->setText(summary_->text() + QLatin1Char(' ') + ToQString(Format(ct::kWhatIfExported, name)));
    return true;
}

// To be called after each change of the estimate. It does nothing before the first completed Run;
// after that the timer decides between a new sweep and the stale note.
void WhatIfWindow::EstimateChanged() {
    if (sweptField_ >= 0) follow_->start();
}

}  // namespace kalmir::gui
