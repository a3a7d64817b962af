#pragma once
// "Чему научить TALVEN?": the lines the persona had no taught reply for, most
// frequent first. "Научить" hands the chosen line to the training window by
// the road of a clicked transcript line; "Забыть" takes it off the list;
// "Отменить последний урок" takes back the last change the training window
// made in this run, after a question. Lines a taught phrase answers now leave
// the list once a check in a thread of its own has found them.
#include <QString>
#include <QStringList>

#include "common/ui/child_window.h"
#include "shell/missed_list.h"

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;

namespace talven {

class MissedWindow : public ChildWindow {
  Q_OBJECT
 public:
  MissedWindow(const QString& root, LessonUndo& lessons, Problems* problems, QWidget* parent = nullptr);
  ~MissedWindow() override;

  // The check of what a taught phrase answers now is still running.
  bool checking() const { return check_ != nullptr; }
  const MissedList& list() const { return list_; }

 signals:
  // "Научить": the training window is to open with this line as its phrase.
  void teach(const QString& code, const QString& text);
  void checked();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void build();
  void Teach();
  void Forget();
  void UndoLesson();
  void start_check();
  void check_done();
  void draw(const QString& status = {});
  int chosen_row() const;

  const QString root_;
  MissedList list_;
  QThread* check_ = nullptr;
  QStringList answered_;  // written by the check's thread, read once it has finished
  bool shown_ = false;

  QTreeWidget* lines_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* teach_ = nullptr;
  QPushButton* forget_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace talven
