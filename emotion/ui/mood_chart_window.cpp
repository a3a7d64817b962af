/*
 * Draws three bar charts of ten columns and keeps them current by polling from the moment the
 * window is shown until it is closed. The constructor builds the fixed layout once; after that
 * tick() computes all the figures and hands them to the bar boxes and value labels, which do
 * nothing when a figure is unchanged. showEvent() gives the first tick and starts the timer,
 * closeEvent() stops it and clears the computed state. Positions are in twips: px() and
 * twips_rect() convert them for widgets, while a bar box scales its painter instead.
 */
#include "emotion/ui/mood_chart_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "common/mood.h"
#include "common/ui/look.h"
#include "common/ui/pictures.h"

// The pictures live in a static library, which registers them only when asked.
namespace talven {
namespace {

// Rereading both files every 250 ms looks the same as every millisecond and
// leaves the processor idle.
constexpr int kTickMs = 250;

// Shared by the window, the frame and the bar boxes, so that a box's own background does not stand
// out from the frame.
const QColor kWindowColour(224, 224, 224);
const QColor kChartColours[3] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255)};

using look::name_control;
using look::px;
using look::set_colour;
using look::twips_rect;

// Positions inside the frame, per chart.
struct ChartLayout {
  // Twips, relative to the frame. Moving one part means checking its neighbours: in the first
  // chart the box spans 470 to 1325 around the baseline at 1320, the values take 1350 to 1605, and
  // the row of marks starts at 1680.
  int title_x, title_y, title_width;
  int axis_top, baseline_y;
  int box_y;
  int percent_y, values_y;
  const char* title;
  const char* ordinal;  // for the accessible names
};

const ChartLayout kCharts[3] = {
    {120, 120, 5055, 360, 1320, 470, 1350, 1350, "Вероятность эмоций по характеру", "первого"},
    {120, 2160, 5055, 2400, 3360, 2510, 3480, 3480, "Вероятность эмоций с учетом биоритмов", "второго"},
    {15, 3720, 5175, 3960, 4920, 4070, 4930, 4935, "Вероятность эмоций с учетом истории взаимоотношений", "третьего"},
};

// Where the marks and values of column 1..10 stand under a bar box.
int column_x(int box_left, int column) { return box_left + 120 + 480 * (column - 1); }

// What column k stands for, as its value is read out.
QString column_caption(int column) {
  // Columns 1..9 are answer slots; column 10 has no slot behind it and is caught before
  // mood_of_slot().
  return column == 10 ? QStringLiteral("Готовность заговорить") : mood_caption(mood_of_slot(column));
}

QLabel* text_label(QWidget* parent, const QString& text, const QRect& geometry, bool bold, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(look::typeface(look::Face::Sans, 8.25, bold));
  label->setAlignment(align);
  set_colour(label, QPalette::WindowText, Qt::black);
  return label;
}

// A picture of the resources; a missing one shows nothing.
QLabel* picture_label(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignCenter);
  const QString path = look::picture_path(name);
  if (!path.isEmpty()) label->setPixmap(QPixmap(path));
  return label;
}

// A line is a thin filled frame. An axis has x1 equal to x2, so its width comes out as 0, and only
// the minimum of one pixel makes it visible.
QFrame* line(QWidget* parent, int x1, int y1, int x2, int y2) {
  auto* frame = new QFrame(parent);
  frame->setGeometry(px(x1), px(y1), std::max(1, px(x2 - x1)), std::max(1, px(y2 - y1)));
  frame->setAutoFillBackground(true);
  set_colour(frame, QPalette::Window, Qt::black);
  return frame;
}

}  // namespace

ChartBarBox::ChartBarBox(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
  // Qt now skips erasing the background, so paintEvent() has to cover the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartBarBox::set_values(const ChartColumns& values) {
  // tick() calls this four times a second; equal values must not cost a repaint.
  if (values == values_) return;
  values_ = values;
  update();
}

QRect ChartBarBox::bar_rect(int column) const {
  const qint64 value = values_[column];
  if (value <= 0) return {};
  // 854 is the foot of the bars and y grows downwards: a value of 50 gives top 354 and height 500.
  // From 86 on the top would be negative and is held at 0, so all such bars have the full height.
  const int top = static_cast<int>(std::max<qint64>(854 - 10 * value, 0));
  return QRect(150 + 480 * (column - 1), top, 280, 854 - top);
}

void ChartBarBox::set_marked(int column) {
  if (column == marked_) return;
  marked_ = column;
  update();
}

void ChartBarBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Filled before the scaling, because rect() is in pixels; after it one painter unit is one twip.
  painter.fillRect(rect(), kWindowColour);
  painter.scale(width() / static_cast<double>(kWidth), height() / static_cast<double>(kHeight));
  for (int k = 1; k <= 10; ++k) {
    const QRect bar = bar_rect(k);
    if (!bar.isEmpty()) painter.fillRect(bar, colour_);
  }
  if (marked_ >= 1 && marked_ <= 10) {
    // A frame the height of the box, seen however short the bar.
    painter.setPen(QPen(Qt::black, 30));
    painter.setBrush(Qt::NoBrush);
    // The 30-twip pen straddles the edge of the rectangle: vertically it covers 0 to 855, the
    // whole box, and for column 1 its inner edges at 135 and 445 clear the bar, which spans 150 to
    // 430.
    painter.drawRect(QRect(120 + 480 * (marked_ - 1), 15, 340, kHeight - 30));
  }
}

// The labels start empty, so the first show_chart_value() sees a difference even for 0 and writes
// it. `parent` owns them; the array only holds pointers, column k at index k - 1.
std::array<QLabel*, 10> add_value_labels(QWidget* parent, int box_left, int top, const QString& name,
                                         const QString& title) {
  std::array<QLabel*, 10> labels{};
  for (int k = 1; k <= 10; ++k) {
    QLabel* value = text_label(parent, QString(), twips_rect(column_x(box_left, k), top, 375, 255), false,
                               Qt::AlignHCenter | Qt::AlignTop);
    name_control(value, name + QStringLiteral("_value_%1").arg(k), title + QStringLiteral(", ") + column_caption(k));
    labels[k - 1] = value;
  }
  return labels;
}

void show_chart_value(QLabel* label, const QString& title, int column, qint32 value) {
  const QString shown = QString::number(value);
  // The label's own text serves as the last value shown. Returning here leaves the accessible name
  // alone too, so a label must keep the same title and column throughout.
  if (label->text() == shown) return;
  label->setText(shown);
  // The number read out with what it is the number of.
  label->setAccessibleName(title + QStringLiteral(", ") + column_caption(column) + QStringLiteral(": ") + shown);
}

void add_column_marks(QWidget* parent, int box_left, int top) {
  const auto x = [box_left](int column) { return column_x(box_left, column); };
  QLabel* end = text_label(parent, QStringLiteral("End"), twips_rect(x(1), top, 400, 400), true, Qt::AlignCenter);
  end->setAutoFillBackground(true);
  set_colour(end, QPalette::Window, QColor(0, 128, 0));
  // Replaces the black that text_label() has set, so it must come after that call.
  set_colour(end, QPalette::WindowText, Qt::white);
  end->setFrameStyle(QFrame::Box | QFrame::Plain);
  end->setLineWidth(1);
  name_control(end, QStringLiteral("mark_end"), QStringLiteral("End: столбец 1, конец разговора"));
  for (int mood = 1; mood <= kMoodCount; ++mood) {
    // The picture is numbered by mood but placed by slot, since column 1 belongs to the end.
    QLabel* mark = picture_label(parent, QStringLiteral("smiley_green_%1.png").arg(mood),
                                 twips_rect(x(slot_of_mood(mood)), top, 400, 400));
    name_control(mark, QStringLiteral("mark_mood_%1").arg(mood),
                 QStringLiteral("Столбец %1: %2").arg(slot_of_mood(mood)).arg(mood_caption(mood)));
  }
  QLabel* talk = picture_label(parent, QStringLiteral("lips_crossed.png"), twips_rect(x(10), top, 400, 400));
  name_control(talk, QStringLiteral("mark_talk"), QStringLiteral("Столбец 10: готовность заговорить"));
}

// `clock` is kept by reference and must outlive the window. The pictures are registered before
// build(), which already looks up their paths for the marks.
MoodChartWindow::MoodChartWindow(const QString& root, const Clock& clock, QWidget* parent)
    : ChildWindow(parent), root_(root), clock_(clock) {
  look::register_pictures();
  build();
}

void MoodChartWindow::build() {
  name_control(this, QStringLiteral("Form4"), QStringLiteral("Окно графиков настроения"));
  setFixedSize(px(5535), px(5520));
  setAutoFillBackground(true);
  set_colour(this, QPalette::Window, kWindowColour);

  auto* frame = new QFrame(this);
  name_control(frame, QStringLiteral("frame"), QStringLiteral("Рамка графиков"));
  frame->setGeometry(twips_rect(120, 120, 5295, 5295));
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  frame->setAutoFillBackground(true);
  set_colour(frame, QPalette::Window, kWindowColour);

  for (int c = 0; c < 3; ++c) {
    const ChartLayout& l = kCharts[c];
    const QString chart = QStringLiteral("chart%1").arg(c + 1);
    const QString of_chart = QString::fromUtf8(l.ordinal) + QStringLiteral(" графика");

    const QString title_text = QString::fromUtf8(l.title);
    QLabel* title = text_label(frame, title_text, twips_rect(l.title_x, l.title_y, l.title_width, 255), true,
                               Qt::AlignLeft | Qt::AlignTop);
    name_control(title, chart + QStringLiteral("_title"), title_text);
    // Kept because tick() passes the title again with each value, for the label's accessible name.
    titles_[c] = title_text;

    name_control(line(frame, 120, l.axis_top, 120, l.baseline_y), chart + QStringLiteral("_axis"),
                 QStringLiteral("Ось ") + of_chart);
    name_control(line(frame, 120, l.baseline_y, 5160, l.baseline_y), chart + QStringLiteral("_baseline"),
                 QStringLiteral("Основание ") + of_chart);

    auto* box = new ChartBarBox(kChartColours[c], frame);
    box->setGeometry(twips_rect(240, l.box_y, ChartBarBox::kWidth, ChartBarBox::kHeight));
    name_control(box, chart + QStringLiteral("_bars"), QStringLiteral("Столбцы ") + of_chart);
    boxes_[c] = box;

    QLabel* percent = text_label(frame, QStringLiteral("%"), twips_rect(15, l.percent_y, c == 0 ? 240 : 255, 255), true,
                                 Qt::AlignLeft | Qt::AlignTop);
    name_control(percent, chart + QStringLiteral("_percent"), QStringLiteral("Значения в процентах (%)"));

    const std::array<QLabel*, 10> values = add_value_labels(frame, 240, l.values_y, chart, title_text);
    std::copy(values.begin(), values.end(), value_labels_[c]);
  }

  // One row of marks, below the first chart's values, serves all three charts: their boxes all
  // start at 240, so the columns line up.
  add_column_marks(frame, 240, 1680);

  // The window takes every click itself, wherever it lands.
  for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  look::finish_window(this);

  // Created stopped; showEvent() starts it, so a window not yet shown computes nothing.
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("chart_timer"));
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, &MoodChartWindow::tick);
}

// Null goes back to the window's own list, so tick() can rely on problems_ pointing somewhere.
void MoodChartWindow::set_problems(Problems* problems) { problems_ = problems ? problems : &own_problems_; }

void MoodChartWindow::tick() {
  values_ = ComputeCharts(root_, clock_, phases_, problems_);
  const ChartColumns* charts[3] = {&values_.chart1, &values_.chart2, &values_.chart3};
  for (int c = 0; c < 3; ++c) {
    boxes_[c]->set_values(*charts[c]);
    for (int k = 1; k <= 10; ++k) show_chart_value(value_labels_[c][k - 1], titles_[c], k, (*charts[c])[k]);
  }
  // Only the window's own list is emptied here; messages in a list from outside are left in it.
  // New messages join the earlier ones, which stay in the tool tip even after the window is closed
  // and shown again.
  if (problems_ == &own_problems_ && own_problems_.has_new()) {
    shown_problems_ += own_problems_.take_new();
    setToolTip(shown_problems_.join(QLatin1Char('\n')));
  }
}

void MoodChartWindow::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimised window is restored. The
  // timer is still running then, and the phases must carry on.
  if (event->spontaneous()) return;
  phases_ = ChartPhases{};
  // Called directly, since the first timeout comes only after 250 ms and the boxes may still hold
  // the figures of the previous showing.
  tick();
  timer_->start();
}

void MoodChartWindow::closeEvent(QCloseEvent* event) {
  timer_->stop();
  phases_ = ChartPhases{};
  // chart_values() returns default values from here until the next show, while the labels and
  // boxes keep their figures until the tick in showEvent().
  values_ = ChartValues{};
  ChildWindow::closeEvent(event);
}

}  // namespace talven
