/*
 * Presses and a plain Escape all end in close(), so closeEvent() is the one place that emits
 * closed().
 */
#include "common/ui/child_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include "common/ui/look.h"

namespace talven {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool) {}

void ChildWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, as after minimising, and must not move the
  // window.
  if (!event->spontaneous()) look::centre_on_screen(this);
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  // close() sends this event to a hidden window too; closed() must not be emitted again then.
  const bool was_open = isVisible();
  QWidget::closeEvent(event);
  if (was_open) emit closed();
}

void ChildWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  close();
}

void ChildWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace talven
