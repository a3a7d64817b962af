/*
 * Explains one answer from its record and can pass the person's line on to training. The
 * constructor copies the trace and derives explanation_ from it once; both are const, so later
 * turns do not change an open window. build() goes through explanation_ from top to bottom and
 * leaves out blocks that have nothing to show, which makes the height vary; that is why the height
 * is fixed only after the widgets are filled. The teach signal goes back to trace_ for the line
 * and its mood.
 */
#include "shell/ui/why_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/mood.h"
#include "common/ui/look.h"
#include "common/ui/pictures.h"
#include "emotion/ui/mood_chart_window.h"

namespace talven {

using namespace look;

namespace {

const QColor kWindowColour(224, 224, 224);
constexpr int kWidth = 8400;
const QColor kChancesColour(255, 0, 0);  // the colours of the chart window's rhythm and history charts
const QColor kWeightsColour(0, 0, 255);

QLabel* text(QWidget* parent, const QString& name, const QString& shown, bool bold = false) {
  auto* label = new QLabel(shown, parent);
  name_control(label, name, shown);
  // QLabel would otherwise render text that looks like HTML as markup, and the person's own line
  // is shown through here.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(typeface(Face::Sans, bold ? 9 : 8.25, bold));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  set_colour(label, QPalette::WindowText, Qt::black);
  return label;
}

}  // namespace

WhyWindow::WhyWindow(const AnswerTrace& trace, QWidget* parent)
    : ChildWindow(parent), trace_(trace), explanation_(explain(trace)) {
  register_pictures();
  build();
}

void WhyWindow::build() {
  name_control(this, QStringLiteral("FormWhy"), QStringLiteral("Почему ты так ответил?"));
  setWindowTitle(QStringLiteral("Почему ты так ответил?"));
  setFixedWidth(px(kWidth));
  fill(this, kWindowColour);
  setFont(typeface(Face::Sans, 8.25));
  const Explanation& e = explanation_;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(px(180), px(120), px(180), px(180));
  layout->setSpacing(px(60));
  QLabel* title = text(this, QStringLiteral("Title"), QStringLiteral("Почему ты так ответил?"), true);
  title->setFont(typeface(Face::Sans, 11, true));
  layout->addWidget(title);

  // Adds a caption and a body; the caption's control name is the body's name plus Caption, as
  // PersonLineCaption over PersonLine.
  const auto section = [&](const QString& name, const QString& caption, const QString& body) {
    layout->addSpacing(px(60));
    layout->addWidget(text(this, name + QStringLiteral("Caption"), caption, true));
    QLabel* shown = text(this, name, body);
    layout->addWidget(shown);
    return shown;
  };
  if (!e.person_line.isEmpty()) section(QStringLiteral("PersonLine"), QStringLiteral("Твоя реплика"), e.person_line);
  section(QStringLiteral("Answer"), QStringLiteral("Ответ"), e.answer);
  if (!e.how.isEmpty()) section(QStringLiteral("How"), QStringLiteral("Как нашёлся ответ"), e.how);

  // An answer without a phrase gets no reply list, and replies_ then stays null, which the height
  // step below tests.
  if (!e.phrase.isEmpty()) {
    layout->addSpacing(px(60));
    layout->addWidget(
        text(this, QStringLiteral("RepliesCaption"),
             (e.topic ? QStringLiteral("Все ответы темы «%1»") : QStringLiteral("Все ответы выученной фразы «%1»"))
                 .arg(e.phrase),
             true));
    auto* replies = new QListWidget(this);
    name_control(replies, QStringLiteral("Replies"),
                 e.topic ? QStringLiteral("Ответы темы") : QStringLiteral("Ответы выученной фразы"));
    set_colour(replies, QPalette::Base, Qt::white);
    set_colour(replies, QPalette::Text, Qt::black);
    set_colour(replies, QPalette::Highlight, QColor(0, 0, 128));
    set_colour(replies, QPalette::HighlightedText, Qt::white);
    for (int i = 0; i < e.replies.size(); ++i) {
      // A negative chosen matches no row, so nothing is marked, made bold or made current.
      const bool said = i == e.chosen;
      auto* item = new QListWidgetItem((said ? QStringLiteral("► ") : QStringLiteral("    ")) + e.replies.at(i));
      // Text for screen readers, in place of the marker and padding that are there for the eye.
      item->setData(Qt::AccessibleTextRole,
                    (said ? QStringLiteral("Сказан этот ответ: ") : QStringLiteral("Ответ: ")) + e.replies.at(i));
      if (said) {
        QFont bold = replies->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setToolTip(QStringLiteral("Этот ответ TALVEN и выбрал"));
      }
      replies->addItem(item);
    }
    if (e.chosen >= 0) replies->setCurrentRow(e.chosen);
    replies_ = replies;
    layout->addWidget(replies);
  }

  // Slots count from 1; at 0 the mood text and the charts are both left out.
  if (e.slot_drawn > 0) {
    section(QStringLiteral("Mood"), QStringLiteral("Настроение"), e.mood);
    layout->addWidget(mood_charts(), 0, Qt::AlignHCenter);
  }

  auto* buttons = new QHBoxLayout;
  teach_ = new QPushButton(QStringLiteral("Научить другому ответу"), this);
  name_control(teach_, QStringLiteral("TeachOther"), QStringLiteral("Научить другому ответу"));
  teach_->setToolTip(e.teachable ? QStringLiteral("Открыть окно обучения с твоей репликой")
                                 : QStringLiteral("Здесь TALVEN заговорил сам: учить нечему"));
  // A disabled button cannot take the focus, so the last line of build() gives it to the close
  // button in that case.
  teach_->setEnabled(e.teachable);
  teach_->setAutoDefault(false);
  auto* close_button = new QPushButton(QStringLiteral("Закрыть"), this);
  name_control(close_button, QStringLiteral("Close"), QStringLiteral("Закрыть"));
  close_button->setAutoDefault(false);
  buttons->addWidget(teach_);
  buttons->addStretch();
  buttons->addWidget(close_button);
  layout->addSpacing(px(120));
  layout->addLayout(buttons);
  connect(teach_, &QPushButton::clicked, this, [this] {
    // mood_code() is not handed a mood that is_mood() rejects; 1 takes its place.
    emit teach(QStringLiteral("10") + mood_code(is_mood(trace_.person_mood) ? trace_.person_mood : 1),
               trace_.person_line);
  });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  use_classic_style(this);
  if (replies_) {
    // All the replies at once, up to six; more scroll.
    const int rows = std::clamp(replies_->count(), 1, 6);
    int height = 2 * replies_->frameWidth();
    for (int i = 0; i < rows; ++i) height += replies_->sizeHintForRow(i);
    replies_->setFixedHeight(height + 2);
    if (replies_->count() <= rows) replies_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  adjustSize();
  setFixedHeight(sizeHint().height());
  (e.teachable ? static_cast<QWidget*>(teach_) : close_button)->setFocus();
}

// The nine chances of that minute and the weights the draw used, as the
// chart window draws its charts, the slot drawn framed in both.
QWidget* WhyWindow::mood_charts() {
  const Explanation& e = explanation_;
  auto* panel = new QWidget(this);
  name_control(panel, QStringLiteral("MoodCharts"), QStringLiteral("Графики настроения"));
  panel->setFixedSize(px(5295), px(3330));
  struct Chart {
    const char* name;
    QString title;
    // References suffice here: the colours are file constants and the values live in explanation_,
    // so both outlast the loop.
    const QColor& colour;
    const OneBased<qint32, 10>& values;
    int top;
    int columns;
  };
  const QString drawn = slot_caption(e.slot_drawn);
  // The second chart starts at 1440: its title there, its bars at 1440 + 270 = 1710, its values at
  // 1440 + 1140 = 2580, with the column marks below them at 2880.
  const Chart charts[2] = {
      {"chances", QStringLiteral("Шансы настроений в ту минуту, %"), kChancesColour, e.chances, 0, 9},
      {"weights", QStringLiteral("Веса жребия с историей ваших разговоров, %"), kWeightsColour, e.weights, 1440, 10},
  };
  for (const Chart& c : charts) {
    const QString name = QLatin1String(c.name);
    QLabel* title = text(panel, name + QStringLiteral("_title"), c.title, true);
    title->setGeometry(twips_rect(120, c.top, 5055, 255));
    auto* box = new ChartBarBox(c.colour, panel);
    box->setGeometry(twips_rect(240, c.top + 270, ChartBarBox::kWidth, ChartBarBox::kHeight));
    OneBased<qint32, 10> shown = c.values;
    box->set_values(shown);
    box->set_marked(e.slot_drawn);
    // The two-argument arg() fills both places in one pass, so a % in the title is not read as a
    // placeholder.
    name_control(box, name + QStringLiteral("_bars"), QStringLiteral("Столбцы: %1; выпало «%2»").arg(c.title, drawn));
    const std::array<QLabel*, 10> values = add_value_labels(panel, 240, c.top + 1140, name, c.title);
    // Columns count from 1 but the label array from 0, so column 9 uses values[8]. The chances
    // chart has 9 columns, so its tenth label gets no value and is hidden.
    for (int k = 1; k <= 10; ++k) {
      if (k <= c.columns) show_chart_value(values[k - 1], c.title, k, c.values[k]);
      values[k - 1]->setVisible(k <= c.columns);
    }
  }
  add_column_marks(panel, 240, 2880);
  return panel;
}

// Its text can be selected and its list scrolled: only its button closes it.
void WhyWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }

}  // namespace talven
