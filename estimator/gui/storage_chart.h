#pragma once
// The Storage Chart window: the overall storage as stacked bars, modeless, owned by the main
// window. One view has a bar per task (and a Subarea node's fixed amounts) split into common
// and private storage; the other the common and private storage above and below the 16 MB
// line split into constant and dynamic parts, as the Storage Breakdown window lists them.
// It follows every change of the totals while it is open: the bars keep their places and
// only their values change, so nothing flickers.

#include <QChartView>
#include <QDialog>
#include <QStringList>
#include <vector>

class QBarSet;
class QBarCategoryAxis;
class QLabel;
class QStackedBarSeries;
class QTabWidget;
class QTimer;
class QValueAxis;

namespace kalmir {
class Estimate;
}

namespace kalmir::gui {

// One stacked bar chart whose segments the pointer and the keyboard can read: resting the
// pointer on a segment shows its value; with the focus on the chart the arrow keys choose a
// segment (left and right a bar, up and down a part) and it is selected and named.
class SegmentChart : public QChartView {
    Q_OBJECT
public:
    SegmentChart(const QString& title, const QStringList& parts, QWidget* parent = nullptr);

    // Kilobytes by part and bar. New bar names rebuild the categories; the same names only
    // move the values.
    void SetFigures(const QStringList& bars, const std::vector<std::vector<double>>& kilobytes);

    QStringList bars() const { return bars_; }
    int partCount() const { return static_cast<int>(sets_.size()); }
    double Kilobytes(int part, int bar) const;
    // What the chart shows for a segment, in MB.
    double ShownMegabytes(int part, int bar) const;
    QString SegmentText(int part, int bar) const;
    // The figures as text, one sentence a bar (also the chart's accessible description).
    QString Description() const;

    int currentBar() const { return bar_; }
    int currentPart() const { return part_; }
    void ChooseSegment(int part, int bar);

signals:
    // The segment named for the pointer or the keyboard (empty when the pointer leaves).
    void segmentNamed(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void UpdateAxis();

    QStringList bars_;
    QStringList parts_;
    std::vector<std::vector<double>> kilobytes_;
    std::vector<QBarSet*> sets_;
    QStackedBarSeries* series_ = nullptr;
    QBarCategoryAxis* xAxis_ = nullptr;
    QValueAxis* yAxis_ = nullptr;
    int bar_ = 0, part_ = 0;
};

class StorageChartWindow : public QDialog {
    Q_OBJECT
public:
    explicit StorageChartWindow(QWidget* owner);

    void Fill(const Estimate& e);
    // Fill from `e` once the events now waiting have been handled: the edits of one burst
    // (a held arrow key, a command that changes many fields) show once, as a frame is drawn.
    void FillSoon(const Estimate& e);

    SegmentChart* byTask() const { return byTask_; }
    SegmentChart* byLine() const { return byLine_; }
    QTabWidget* views() const { return tabs_; }
    QLabel* segmentLine() const { return segment_; }

private:
    QTabWidget* tabs_ = nullptr;
    SegmentChart* byTask_ = nullptr;
    SegmentChart* byLine_ = nullptr;
    QLabel* segment_ = nullptr;
    QTimer* follow_ = nullptr;
    const Estimate* pending_ = nullptr;  // the estimate FillSoon was given
};

}  // namespace kalmir::gui
