#pragma once
// A window the main window opens over itself: frameless, without a task-bar
// entry, centred when shown, closed by a click or by Escape (it has no title
// bar to close it by), and it says when it closes so the main window can
// enable itself again.
#include <QWidget>

namespace talven {

class ChildWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ChildWindow(QWidget* parent = nullptr);

 signals:
  void closed();

 protected:
  // Subclasses that override these call them first.
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace talven
