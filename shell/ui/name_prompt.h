#pragma once
// Form5, the name prompt: shows the saved name and saves the edited one,
// trimmed of blanks, with the display mode the settings file held when it
// opened. Enter saves as "Ввод" does; Escape closes it without saving.
#include <QString>
#include <QWidget>

#include "common/ui/child_window.h"

#include "common/problems.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace talven {

class NamePrompt : public ChildWindow {
  Q_OBJECT
 public:
  NamePrompt(const QString& root, Problems* problems, QWidget* parent = nullptr);

  qint32 mode_read() const { return mode_read_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void Save();

  const QString root_;
  Problems* problems_;
  qint32 mode_read_ = 0;
  bool filled_ = false;
  QLabel* title_ = nullptr;
  QLineEdit* name_box_ = nullptr;
  QPushButton* save_button_ = nullptr;
};

}  // namespace talven
