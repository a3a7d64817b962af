#include "shell/ui/name_prompt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/settings_file.h"
#include "common/text.h"
#include "common/ui/look.h"

namespace talven {

using namespace look;

NamePrompt::NamePrompt(const QString& root, Problems* problems, QWidget* parent)
    : ChildWindow(parent), root_(root), problems_(problems) {
  name_control(this, QStringLiteral("Form5"), QStringLiteral("Ввод имени"));
  setWindowTitle(QStringLiteral("Имя"));
  setFixedSize(px(4680), px(960));
  fill(this, QColor(255, 192, 255));
  setFont(typeface(Face::Sans, 8.25));

  title_ = new QLabel(QStringLiteral("Введи своё имя"), this);
  name_control(title_, QStringLiteral("Label1"), QStringLiteral("Введи своё имя"));
  title_->setGeometry(twips_rect(840, 120, 3015, 255));
  title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  title_->setFont(typeface(Face::Mono, 8.25, true));
  // A click on the title reaches the background and closes the prompt.

  name_box_ = new QLineEdit(this);
  name_control(name_box_, QStringLiteral("Text1"), QStringLiteral("Твоё имя"));
  name_box_->setGeometry(twips_rect(120, 480, 3735, 375));
  // Enter saves as "Ввод" does; Escape reaches the window and closes it without saving.
  connect(name_box_, &QLineEdit::returnPressed, this, &NamePrompt::Save);

  save_button_ = new QPushButton(QStringLiteral("Ввод"), this);
  name_control(save_button_, QStringLiteral("Command1"), QStringLiteral("Ввод"));
  save_button_->setGeometry(twips_rect(3960, 480, 615, 375));
  save_button_->setAutoDefault(false);
  connect(save_button_, &QPushButton::clicked, this, &NamePrompt::Save);
  finish_window(this);
}

// The settings are read as the prompt opens, before it can take a click, so
// the mode it writes back is always the one the file held.
void NamePrompt::Fill() {
  const Settings settings = read_settings(root_, problems_);
  mode_read_ = settings.text_only;
  name_box_->setText(settings.user_name);
  filled_ = true;
}

void NamePrompt::Save() {
  write_settings(root_, Settings{mode_read_, trim_blanks(typed_line(name_box_->text()))}, problems_);
  close();
}

void NamePrompt::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  if (filled_) return;
  Fill();
  name_box_->setFocus();
}

}  // namespace talven
