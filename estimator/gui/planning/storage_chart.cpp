/*
 * Draws an estimate's storage as stacked bars in three tabs: by task, by line and by field.
 * StorageChartWindow::Fill turns the estimate into bar names and one row of kilobytes per part,
 * and hands them to each SegmentChart, which converts them to megabytes and refits its axis and
 * its accessible description. Hovering or the keyboard picks a segment, and its text travels by
 * the segmentNamed signal to the label under the tabs. Changes that come in quick succession go
 * through FillSoon, which draws once for all of them.
 */
#include "planning/storage_chart.h"

#include <QAccessible>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCursor>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "breakdown.h"
#include "capacity_texts.h"
#include "config_texts.h"
#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "estimate.h"
#include "format.h"
#include "planning.h"
#include "planning_texts.h"
#include "string_table.h"
#include "sweep.h"

namespace kalmir::gui {
namespace {
namespace ct = capacity_text;

}  // namespace

// Creates one bar set per part name, so a part's index is the same in parts_, sets_ and the rows
// of kilobytes_. The series belongs to the chart and the chart to the view, so nothing here is
// deleted by hand except the view's first chart.
SegmentChart::SegmentChart(const QString& title, const QStringList& parts, QWidget* parent)
    : QChartView(parent), parts_(parts) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    series_ = new QStackedBarSeries;
    for (const QString& name : parts) {
        auto* set = new QBarSet(name);
        sets_.push_back(set);
        series_->append(set);
        // Captured by value below, so each set's handler keeps its own index after the loop has
        // moved on.
        const int part = static_cast<int>(sets_.size()) - 1;
        connect(set, &QBarSet::hovered, this, [this, part](bool on, int bar) {
            if (!on) {
                QToolTip::hideText();
                // An empty text tells the listener that no segment is pointed at any longer.
                emit segmentNamed({});
                return;
            }
            const QString text = SegmentText(part, bar);
            QToolTip::showText(QCursor::pos(), text, this);
            emit segmentNamed(text);
        });
    }
    chart->addSeries(series_);
    // The chosen segment in a darker shade of its part's colour (the theme gives the colours
    // once the series is in the chart).
    for (QBarSet* set : sets_) set->setSelectedColor(set->color().darker(170));
    xAxis_ = new QBarCategoryAxis;
    yAxis_ = new QValueAxis;
    yAxis_->setTitleText(ToQString(ct::kMegabytes));
    yAxis_->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);
    // Both axes must already be in the chart when the series is attached to them.
    series_->attachAxis(xAxis_);
    series_->attachAxis(yAxis_);
    // The view made a chart of its own; it lets go of it for this one but does not delete it.
    QChart* empty = this->chart();
    setChart(chart);
    delete empty;
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    // The drawing area takes the focus for the chart; a screen reader names it the same.
    viewport()->setAccessibleName(title);
}

// Takes one row per part and one value per bar, in kilobytes. New bar names rebuild the categories
// and the sets; the same names only change values, which keeps the bars in place. The short labels
// go on the axis when there is one for each bar, while the tips and the description still use the
// full names.
void SegmentChart::SetFigures(const QStringList& bars, const std::vector<std::vector<double>>& kilobytes,
                              const QStringList& shortLabels) {
    // Stored first, because ShownMegabytes, used in both branches below, reads this member and not
    // the argument.
    kilobytes_ = kilobytes;
    if (bars != bars_) {
        bars_ = bars;
        // A long name goes on two lines (the axis takes rich text) rather than being cut short.
        QStringList labels;
        for (const QString& b : shortLabels.size() == bars.size() ? shortLabels : bars) {
            qsizetype space = -1;
            // Finds the space nearest the middle of a name longer than 12 characters. In "aaaa
            // bbbb cccc" (14 characters, middle 7) the spaces are at 4 and 9, so the break falls
            // at 9. A name without a space stays on one line.
            for (qsizetype i = 0; b.size() > 12 && i < b.size(); ++i)
                if (b[i] == QLatin1Char(' ') &&
                    (space < 0 || std::abs(i - b.size() / 2) < std::abs(space - b.size() / 2)))
                    space = i;
            labels << (space > 0 ? b.left(space) + QStringLiteral("<br>") + b.mid(space + 1) : b);
        }
        xAxis_->setCategories(labels);
        // The number of bars may differ from before, so the old values are all removed rather than
        // replaced.
        for (QBarSet* set : sets_) set->remove(0, set->count());
        for (std::size_t p = 0; p < sets_.size(); ++p)
            for (int b = 0; b < bars.size(); ++b) sets_[p]->append(ShownMegabytes(static_cast<int>(p), b));
        // Keeps the chosen bar inside a shorter list. With no bars it becomes -1, for which
        // SegmentText gives an empty text and which ChooseSegment later clamps back to 0.
        bar_ = std::min(bar_, static_cast<int>(bars.size()) - 1);
    } else {
        // Only the values move; a value that stays is not touched.
        for (std::size_t p = 0; p < sets_.size(); ++p)
            for (int b = 0; b < bars.size(); ++b) {
                const double mb = ShownMegabytes(static_cast<int>(p), b);
                if (sets_[p]->at(b) != mb) sets_[p]->replace(b, mb);
            }
    }
    UpdateAxis();
    const QString description = Description();
    // A screen reader is told only when the text differs, so a refill with equal figures stays
    // silent.
    if (accessibleDescription() != description) {
        setAccessibleDescription(description);
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
    // The chosen segment may have a new value, so its text is sent again while the keyboard is on
    // this chart.
    if (hasFocus()) emit segmentNamed(SegmentText(part_, bar_));
}

void SegmentChart::SetAxisTitle(const QString& title) {
    xAxis_->setTitleText(title);
}

// Fits the value axis to the tallest stack and then picks the decimals of its labels. It reads
// bars_ and kilobytes_, so both must be up to date before the call.
void SegmentChart::UpdateAxis() {
    // The stack of a bar grows up from its positive parts and down from its negative ones.
    double top = 0, bottom = 0;
    for (int b = 0; b < bars_.size(); ++b) {
        // Positive and negative parts are summed apart: parts of 3 and -1 MB reach from -1 to 3,
        // not to 2.
        double up = 0, down = 0;
        for (std::size_t p = 0; p < sets_.size(); ++p) {
            const double mb = ShownMegabytes(static_cast<int>(p), b);
            (mb >= 0 ? up : down) += mb;
        }
        top = std::max(top, up);
        bottom = std::min(bottom, down);
    }
    // Both are 0 when there is nothing to draw; a range of no height would give a step of 0, whose
    // logarithm is infinite.
    if (top == bottom) top = 1;
    yAxis_->setRange(bottom, top);
    // This may change both the range and the number of ticks, so the step is worked out only
    // afterwards.
    yAxis_->applyNiceNumbers();
    // Enough decimals that neighbouring ticks differ: a view of small figures (the costliest
    // fields of a fresh estimate are a few hundredths of a MB) would otherwise label every
    // tick 0.0.
    const double step = (yAxis_->max() - yAxis_->min()) / std::max(1, yAxis_->tickCount() - 1);
    // A step of 0.02 gives 1.7, rounded up to 2 decimals; a step of 50 gives a negative number,
    // which is raised to 1.
    const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step))), 1, 4);
    yAxis_->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

// A part or bar outside the stored figures counts as 0, so a row shorter than the list of bars is
// drawn as empty segments.
double SegmentChart::Kilobytes(int part, int bar) const {
    if (part < 0 || bar < 0 || part >= static_cast<int>(kilobytes_.size())) return 0;
    const auto& row = kilobytes_[static_cast<std::size_t>(part)];
    return bar < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(bar)] : 0;
}

// Drawing, axis, tips and description all convert here, so they agree: 1536 KB is 1.5 MB
// everywhere.
double SegmentChart::ShownMegabytes(int part, int bar) const {
    return Kilobytes(part, bar) / 1024;
}

QString SegmentChart::SegmentText(int part, int bar) const {
    // Gives an empty text for a segment that does not exist, which the window answers with its key
    // hint.
    if (part < 0 || part >= parts_.size() || bar < 0 || bar >= bars_.size()) return {};
    return ToQString(Format(ct::kSegmentTip, bars_[bar].toStdString(), parts_[part].toStdString(),
                            ShownMegabytes(part, bar)));
}

// Puts the whole chart into words for a screen reader: the title, then each bar with all its
// parts, including those of 0.
QString SegmentChart::Description() const {
    std::string text = Format(ct::kDescribeTitle, chart()->title().toStdString());
    for (int b = 0; b < bars_.size(); ++b) {
        std::string parts;
        for (int p = 0; p < parts_.size(); ++p) {
            if (p > 0) parts += ct::kDescribeJoin;
            parts += Format(ct::kDescribePart, parts_[p].toLower().toStdString(), ShownMegabytes(p, b));
        }
        text += Format(ct::kDescribeBar, bars_[b].toStdString(), parts);
    }
    return ToQString(text);
}

// Moves the selection to the nearest segment that exists and announces it. Stepping right from the
// last of five bars asks for bar 5 and stays on bar 4, so the key handler needs no bounds of its
// own.
void SegmentChart::ChooseSegment(int part, int bar) {
    if (bars_.isEmpty() || sets_.empty()) return;
    part_ = std::clamp(part, 0, static_cast<int>(sets_.size()) - 1);
    bar_ = std::clamp(bar, 0, static_cast<int>(bars_.size()) - 1);
    for (std::size_t p = 0; p < sets_.size(); ++p) {
        // Each set keeps its own selection, so every set is cleared to leave just one segment
        // marked in the chart.
        sets_[p]->deselectAllBars();
        if (static_cast<int>(p) == part_) sets_[p]->selectBar(bar_);
    }
    emit segmentNamed(SegmentText(part_, bar_));
}

void SegmentChart::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left: ChooseSegment(part_, bar_ - 1); break;
        case Qt::Key_Right: ChooseSegment(part_, bar_ + 1); break;
        // Parts are stacked in index order, so the next higher index is the segment above when the
        // values are positive.
        case Qt::Key_Up: ChooseSegment(part_ + 1, bar_); break;
        case Qt::Key_Down: ChooseSegment(part_ - 1, bar_); break;
        case Qt::Key_Home: ChooseSegment(part_, 0); break;
        case Qt::Key_End: ChooseSegment(part_, static_cast<int>(bars_.size()) - 1); break;
        // Returns before the accept below, so the base class decides what becomes of other keys.
        default: QChartView::keyPressEvent(e); return;
    }
    e->accept();
}

void SegmentChart::focusInEvent(QFocusEvent* e) {
    QChartView::focusInEvent(e);
    // Marks and names a segment as soon as the chart is reached by keyboard, before any arrow key
    // is pressed.
    ChooseSegment(part_, bar_);
}

StorageChartWindow::StorageChartWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("storage_chart"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(ToQString(ct::kChartTitle));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("chart_views"));
    tabs_->setAccessibleName(ToQString(ct::kChartViews));
    byTask_ =
        new SegmentChart(ToQString(ct::kChartByTaskTitle), {ToQString(ct::kCommon), ToQString(ct::kPrivate)});
    byTask_->setObjectName(QStringLiteral("chart_by_task"));
    byLine_ = new SegmentChart(ToQString(ct::kChartByLineTitle),
                               {ToQString(ct::kConstant), ToQString(ct::kDynamic)});
    byLine_->setObjectName(QStringLiteral("chart_by_line"));
    tabs_->addTab(byTask_, MnemonicText(ct::kChartByTask));
    tabs_->addTab(byLine_, MnemonicText(ct::kChartByLine));
    byField_ = new SegmentChart(ToQString(planning_text::kChartByFieldTitle),
                                {ToQString(ct::kCommon), ToQString(ct::kPrivate)});
    byField_->setObjectName(QStringLiteral("chart_by_field"));
    byField_->SetAxisTitle(ToQString(planning_text::kChartFieldAxis));
    tabs_->addTab(byField_, MnemonicText(planning_text::kChartByField));

    segment_ = new QLabel(ToQString(ct::kChartKeysHint), this);
    segment_->setObjectName(QStringLiteral("chart_segment"));
    // The three charts share one label, which shows the text of whichever chart spoke last.
    for (SegmentChart* c : {byTask_, byLine_, byField_})
        connect(c, &SegmentChart::segmentNamed, this, [this](const QString& text) {
            segment_->setText(text.isEmpty() ? ToQString(ct::kChartKeysHint) : text);
        });

    auto* buttons = new QDialogButtonBox(this);
    // The reject role makes the button box emit rejected, which closes the window and, through the
    // attribute set above, deletes it.
    auto* close = buttons->addButton(MnemonicText(ct::kChartClose), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("chart_close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(segment_);
    layout->addWidget(buttons);
    resize(860, 500);

    follow_ = new QTimer(this);
    follow_->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, after the edits now being
    // handled are through.
    follow_->setInterval(0);
    connect(follow_, &QTimer::timeout, this, [this] {
        if (pending_) Fill(*pending_);
    });
}

void StorageChartWindow::FillSoon(const Estimate& e) {
    // Only the address is kept: the estimate must still exist when the timer fires, and it is
    // drawn as it stands then. Calling again before that restarts the timer, so several calls lead
    // to one fill.
    pending_ = &e;
    follow_->start();
}

// Refills all three charts from one estimate, including the tabs that are not in front. It can be
// called directly when the figures must be shown at once.
void StorageChartWindow::Fill(const Estimate& e) {
    follow_->stop();  // shown now
    QStringList tasks;
    // Row 0 is common and row 1 private, in the order of the part names given to the chart; tasks
    // and both rows must grow together.
    std::vector<std::vector<double>> split(2);
    for (const TaskStorage& t : TasksOfNodeType(e)) {
        tasks << ToQString(ct::kTaskShort[static_cast<std::size_t>(t.task)]);
        split[0].push_back(t.common);
        split[1].push_back(t.priv);
    }
    // A subarea node gets one more bar, for the amounts that belong to no single task.
    if (IsSubareaNode(e.config)) {
        const FixedAmounts fixed = FixedAmountsOf(e);
        tasks << ToQString(ct::kFixedAmounts);
        split[0].push_back(fixed.common);
        split[1].push_back(fixed.priv);
    }
    byTask_->SetFigures(tasks, split);

    const StorageBreakdown b = BreakdownOf(e);
    // The rows here are constant and dynamic storage, while common or private and above or below
    // the line make up the four bars.
    byLine_->SetFigures(
        {ToQString(ct::kCommonAbove), ToQString(ct::kCommonBelow), ToQString(ct::kPrivateAbove),
         ToQString(ct::kPrivateBelow)},
        {{b.common.aboveConstant, b.common.belowConstant, b.priv.aboveConstant, b.priv.belowConstant},
         {b.common.aboveDynamic, b.common.belowDynamic, b.priv.aboveDynamic, b.priv.belowDynamic}});

    // The costliest fields by their common and private storage together.
    std::vector<RankRow> ranked = RankFields(e, {}, e, RankBy::Total);
    // Keeps the front of the ranking; a shorter list is left as it is, since resizing would add
    // blank rows.
    if (ranked.size() > static_cast<std::size_t>(planning_text::kChartFieldBars))
        ranked.resize(static_cast<std::size_t>(planning_text::kChartFieldBars));
    QStringList fields, numbers;
    std::vector<std::vector<double>> cost(2);
    for (const RankRow& r : ranked) {
        fields << ToQString(Format(planning_text::kChartFieldBar, r.field, LoadString(kLabelBase + r.field)));
        // The axis has room only for the field's number; the name appears in the tip and in the
        // description.
        numbers << QString::number(r.field);
        cost[0].push_back(r.common);
        cost[1].push_back(r.priv);
    }
    byField_->SetFigures(fields, cost, numbers);
}

}  // namespace kalmir::gui
