#pragma once
// A ring that shows, in every window, which control has the keyboard focus.
// The classic style marks it with a dotted line that vanishes on pictures and
// grey boxes; the ring is drawn over the control's own edge, after the control
// has drawn itself, and the control comes to the front so that a neighbour
// standing over its edge (the transcript lines overlap) does not hide it.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace talven::look {

class FocusMark : public QObject {
  Q_OBJECT

 public:
  // Follows the focus among the controls of `window`, which owns the mark.
  explicit FocusMark(QWidget* window);

  // The control the ring is drawn on, if any.
  QWidget* target() const { return target_; }

  static constexpr int kWidth = 2;
  static inline const QColor kColour{0, 0, 0};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(QWidget* now);

  QWidget* window_;
  QPointer<QWidget> target_;
};

// Gives `window` a focus mark unless it has one.
void mark_focus(QWidget* window);

}  // namespace talven::look
