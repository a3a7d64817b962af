#pragma once
// A window waiting for work it runs in the background (an analysis, the
// rewrite of a large training base, the first read of a changed phrase
// base): it keeps painting and shows the busy cursor, but takes no input
// meanwhile. Clicks, the wheel and shortcuts are dropped; keys typed are
// kept and go where they were typed once the window is free again, so that
// nothing typed is lost and events keep their order.
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QEvent;
class QWidget;

namespace talven {

class BusyWindow final : public QObject {
  Q_OBJECT

 public:
  explicit BusyWindow(QWidget* window);
  ~BusyWindow() override;

  void begin();
  // Free again; the keys kept go on to their widgets.
  void end();
  bool busy() const { return busy_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Kept {
    QPointer<QObject> to;
    std::unique_ptr<QEvent> event;
  };
  bool ours(QObject* watched) const;

  QWidget* window_;
  bool busy_ = false;
  QList<std::shared_ptr<Kept>> kept_;
};

}  // namespace talven
