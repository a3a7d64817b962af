#include "common/ui/focus_mark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace talven::look {

FocusMark::FocusMark(QWidget* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("focus_mark"));
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  follow(QApplication::focusWidget());
}

QWidget* FocusMark::surface(QWidget* control) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) return area->viewport();
  return control;
}

void FocusMark::follow(QWidget* now) {
  if (now == target_) return;
  if (surface_) {
    surface_->removeEventFilter(this);
    surface_->update();
  }
  target_ = nullptr;
  surface_ = nullptr;
  if (!now || now == window_ || now->window() != window_) return;
  target_ = now;
  surface_ = surface(now);
  now->raise();
  surface_->installEventFilter(this);
  surface_->update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || watched != surface_ || !target_) return QObject::eventFilter(watched, event);
  // The control draws itself first; event() is public through QObject and
  // does not pass through the filters again.
  watched->event(event);
  if (target_->hasFocus()) {
    QPainter painter(surface_);
    painter.setPen(QPen(kColour, kWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kWidth / 2.0;
    painter.drawRect(QRectF(surface_->rect()).adjusted(inset, inset, -inset, -inset));
  }
  return true;
}

void mark_focus(QWidget* window) {
  if (!window->findChild<FocusMark*>(QString(), Qt::FindDirectChildrenOnly)) new FocusMark(window);
}

}  // namespace talven::look
