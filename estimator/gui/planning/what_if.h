#pragma once
// The What If window: one field of the node type run through a range of values on copies of
// the estimate, with a line chart of the total common and private storage (and, on request,
// one task's) over the range, the current value marked, the values not used as asked marked
// and explained, and the sweep exported as CSV. A budget, when given, marks on the chart the
// most of the field that fits in it (found over every value of the field's limits). The estimate itself is
// never changed by a sweep. Fields that the node type cannot cost at all are not offered.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sweep.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSpinBox;
class QTimer;
class QValueAxis;

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

class HelpRouter;

class WhatIfWindow : public QDialog {
    Q_OBJECT
public:
    // The window reads `estimate` whenever it sweeps; it never writes it. `help`, when given,
    // answers F1 and Help in the file dialog of the CSV export.
    WhatIfWindow(const Estimate& estimate, QWidget* owner, HelpRouter* help = nullptr);

    // The most values one sweep in this window takes.
    static constexpr int kMaxValues = 100'000;
    // A sweep of at most this many values follows every change of the estimate by itself.
    static constexpr int kFollowValues = 2'000;
    // The most markers of values not used as asked in each total's line; more such values
    // are marked evenly spread among them.
    static constexpr int kMaxMovedMarkers = 500;

    // Sweeps with the chosen field, range and step. False (with a message) when the range
    // holds more values than the window takes.
    bool Run();
    // Asks for a file (through the chooser) and writes the last sweep as CSV to it; a file
    // that exists is replaced only when the user agrees. Nothing while the sweep shown is out
    // of date.
    bool ExportCsv();
    // The estimate has changed: once the change is complete (the calculations of one edit
    // report several times), a small sweep is run again and a large one is marked stale.
    void EstimateChanged();

    // The chooser of the export file; returns an empty name when the user cancels.
    using PathChooser = std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;
    void SetPathChooser(PathChooser chooser) { chooser_ = std::move(chooser); }

    QComboBox* fieldBox() const { return field_; }
    QSpinBox* fromBox() const { return from_; }
    QSpinBox* toBox() const { return to_; }
    QSpinBox* stepBox() const { return step_; }
    QCheckBox* taskCheck() const { return showTask_; }
    QComboBox* taskBox() const { return task_; }
    // The budget in MB (0: none) and what it is of: common, private, below the 16 MB line,
    // total (the order of RankBy).
    QDoubleSpinBox* budgetBox() const { return budget_; }
    QComboBox* budgetKindBox() const { return budgetKind_; }
    QLineSeries* budgetLine() const { return budgetLine_; }
    QLineSeries* fitsLine() const { return fitsLine_; }
    // The most that fits in the budget, after the last sweep; none without a budget or when
    // no value fits.
    std::optional<std::int32_t> mostThatFits() const { return fits_; }
    QChartView* chartView() const { return view_; }
    QLineSeries* commonSeries() const { return common_; }
    QLineSeries* privateSeries() const { return private_; }
    QLineSeries* taskCommonSeries() const { return taskCommon_; }
    QLineSeries* taskPrivateSeries() const { return taskPrivate_; }
    QScatterSeries* currentMarker() const { return current_; }
    QScatterSeries* movedMarkers() const { return moved_; }
    QValueAxis* xAxis() const { return xAxis_; }
    QLabel* summary() const { return summary_; }
    QPushButton* exportButton() const { return export_; }
    // The sweep on show in the CSV form of `kalmir-cli sweep --csv` (empty before the first
    // sweep): built when asked for, from the estimate as it was swept.
    std::string csv() const;
    int sweptField() const { return sweptField_; }

private:
    // The fields and tasks of the estimate's node type, keeping the field and task chosen
    // (with the range asked for) where the node type still has them. False when the field
    // chosen was dropped: a field of the new list is chosen then, with its own range, and the
    // summary says why.
    bool FillFields();
    void FieldChosen();
    void FillTasks();
    void MarkStale();

    const Estimate& estimate_;
    NodeType config_ = NodeType::None;
    QComboBox* field_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QSpinBox* step_ = nullptr;
    QCheckBox* showTask_ = nullptr;
    QComboBox* task_ = nullptr;
    QDoubleSpinBox* budget_ = nullptr;
    QComboBox* budgetKind_ = nullptr;
    QLineSeries* budgetLine_ = nullptr;
    QLineSeries* fitsLine_ = nullptr;
    std::optional<std::int32_t> fits_;
    QPushButton* run_ = nullptr;
    QPushButton* export_ = nullptr;
    QChartView* view_ = nullptr;
    QLineSeries* common_ = nullptr;
    QLineSeries* private_ = nullptr;
    QLineSeries* taskCommon_ = nullptr;
    QLineSeries* taskPrivate_ = nullptr;
    QScatterSeries* current_ = nullptr;
    QScatterSeries* moved_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
    QLabel* summary_ = nullptr;
    std::unique_ptr<Estimate> swept_;  // the estimate as the sweep on show took it
    SweepValues sweptValues_;
    int sweptField_ = -1;
    long long sweptCount_ = 0;
    PathChooser chooser_;
    QTimer* follow_ = nullptr;
    bool stale_ = false;
};

}  // namespace kalmir::gui
