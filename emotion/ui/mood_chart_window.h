#pragma once
// Form4: three bar charts of how the persona's mood chances come about, from
// the character alone, with the rhythms, and with the relationship history.
// It reads Person/char.tv3 and Person/hist.tv3 on every tick and writes
// nothing. A click anywhere closes it; the owner decides its lifetime.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

#include "common/ui/child_window.h"

#include "common/clock.h"
#include "common/problems.h"
#include "emotion/chart_values.h"

class QLabel;
class QTimer;

namespace talven {

// A bar box: ten bars standing on its bottom edge, ten twips a percentage
// point, in the box's own twip coordinates (4815 × 855).
class ChartBarBox : public QWidget {
  Q_OBJECT
 public:
  ChartBarBox(const QColor& colour, QWidget* parent = nullptr);
  void set_values(const ChartColumns& values);
  const ChartColumns& values() const { return values_; }
  // Column 1..10 framed, as the one a draw fell on; 0 for none.
  void set_marked(int column);
  int marked() const { return marked_; }
  // Column k's bar as drawn, in twips, cut at the box; empty for a value of
  // 0 or less.
  QRect bar_rect(int column) const;

  static constexpr int kWidth = 4815;
  static constexpr int kHeight = 855;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  ChartColumns values_;
  int marked_ = 0;
};

// The marks under the ten columns of a bar box whose left edge is at
// `box_left` (twips, in `parent`): "End", the eight mood faces, the crossed
// lips of the speaking chance.
void add_column_marks(QWidget* parent, int box_left, int top);
// The ten value labels under such a box, named `name`_value_1.._10; each is
// read out as the chart's `title` and what its column stands for.
std::array<QLabel*, 10> add_value_labels(QWidget* parent, int box_left, int top, const QString& name,
                                         const QString& title);
// Column 1..10's value in its label, and read out with what it is the value of.
void show_chart_value(QLabel* label, const QString& title, int column, qint32 value);

class MoodChartWindow : public ChildWindow {
  Q_OBJECT
 public:
  MoodChartWindow(const QString& root, const Clock& clock, QWidget* parent = nullptr);

  // Messages about damaged files go here from now on (the main window's list);
  // without it the window keeps its own and shows them as its tool tip.
  void set_problems(Problems* problems);

  const ChartValues& chart_values() const { return values_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void tick();

  QString root_;
  const Clock& clock_;
  Problems own_problems_;
  Problems* problems_ = &own_problems_;
  QStringList shown_problems_;
  ChartPhases phases_;
  ChartValues values_;
  QTimer* timer_ = nullptr;
  ChartBarBox* boxes_[3] = {};
  QLabel* value_labels_[3][10] = {};
  QString titles_[3];
};

}  // namespace talven
