#pragma once
// Form3, the character card: the persona's face, the three lines of
// Person/pers.tv3 and the size of the training base.
#include <QString>
#include <QWidget>

#include "common/ui/child_window.h"

#include "common/problems.h"

class QFrame;
class QLabel;

namespace talven {

// "В базе 12 выражений." for 12 lines.
QString training_base_caption(qsizetype lines);

class CardWindow : public ChildWindow {
  Q_OBJECT
 public:
  CardWindow(const QString& root, Problems* problems, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillCard();

  const QString root_;
  Problems* problems_;
  QFrame* card_ = nullptr;
  QLabel* face_ = nullptr;
  QLabel* lines_[3] = {};  // the card file's three lines
  QLabel* base_size_ = nullptr;
};

}  // namespace talven
