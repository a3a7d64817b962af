#include "common/ui/focus_mark.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace talven::look {

FocusMark::FocusMark(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("focus_mark"));
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  follow(QApplication::focusWidget());
}

void FocusMark::follow(QWidget* now) {
  if (now == target_) return;
  if (target_) {
    target_->removeEventFilter(this);
    target_->update();
  }
  target_ = nullptr;
  if (!now || now == window_ || now->window() != window_) return;
  target_ = now;
  now->raise();
  now->installEventFilter(this);
  now->update();
}

// A text box draws its frame itself and its text on a viewport inside it, so
// the ring, drawn on the box, lies on the frame.
bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || watched != target_) return QObject::eventFilter(watched, event);
  // The control draws itself first; event() is public through QObject and
  // does not pass through the filters again.
  watched->event(event);
  if (target_->hasFocus()) {
    QPainter painter(target_);
    const QRect r = target_->rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), kColour);
    painter.fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), kColour);
    painter.fillRect(QRect(r.left(), r.top(), kWidth, r.height()), kColour);
    painter.fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), kColour);
  }
  return true;
}

void mark_focus(QWidget* window) {
  if (!window->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly)) new FocusMark(window);
}

}  // namespace talven::look
