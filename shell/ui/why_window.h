#pragma once
// "Почему ты так ответил?": for the persona's last line, what the person said
// and what it answered, how the answer was found (the comparison that took the
// line, the taught phrase with all its replies and the one said, or the stock
// or remark base), and its mood as two bar charts in the style of the mood
// chart window with the slot drawn framed. Everything comes from the record
// the turn made as it decided; "Научить другому ответу" opens the training
// window with the person's line.
#include <QString>

#include "common/ui/child_window.h"
#include "engine/answer_trace.h"
#include "engine/explain_answer.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace talven {

class ChartBarBox;

class WhyWindow : public ChildWindow {
  Q_OBJECT
 public:
  explicit WhyWindow(const AnswerTrace& trace, QWidget* parent = nullptr);

  const Explanation& explanation() const { return explanation_; }

 signals:
  // The training window is to open with this line as its phrase.
  void teach(const QString& code, const QString& text);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void build();
  QWidget* mood_charts();

  const AnswerTrace trace_;
  const Explanation explanation_;
  QPushButton* teach_ = nullptr;
  QListWidget* replies_ = nullptr;
};

}  // namespace talven
