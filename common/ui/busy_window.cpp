/*
 * While busy, an event filter on the whole application sees events before their targets do and
 * holds back input meant for this window. begin() installs it; end() removes it, then posts the
 * stored keys in the order they came. Repeated calls of either change nothing.
 */
#include "common/ui/busy_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace talven {

BusyWindow::BusyWindow(QWidget* window) : QObject(window), window_(window) {}

BusyWindow::~BusyWindow() {
  if (busy_) qApp->removeEventFilter(this);
}

void BusyWindow::begin() {
  if (busy_) return;
  busy_ = true;
  qApp->installEventFilter(this);
  window_->setCursor(Qt::BusyCursor);
}

void BusyWindow::end() {
  if (!busy_) return;
  busy_ = false;
  qApp->removeEventFilter(this);
  window_->unsetCursor();
  const QList<std::shared_ptr<Kept>> kept = std::move(kept_);
  kept_.clear();
  // A key whose widget was destroyed meanwhile is dropped: its QPointer is null by then.
  for (const auto& k : kept)
    if (k->to) QCoreApplication::postEvent(k->to, k->event.release());
}

bool BusyWindow::ours(QObject* watched) const {
  const auto* widget = qobject_cast<QWidget*>(watched);
  // isAncestorOf() stops at window borders, so a dialog opened over this window still takes input.
  return widget && (widget == window_ || window_->isAncestorOf(widget));
}

bool BusyWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (!ours(watched)) return false;
      // Cloned, as the event itself does not outlive its delivery.
      kept_.append(std::make_shared<Kept>(Kept{watched, std::unique_ptr<QEvent>(event->clone())}));
      return true;
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: return ours(watched);
    case QEvent::Shortcut: return true;
    default: return false;
  }
}

}  // namespace talven
