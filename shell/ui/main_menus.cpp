// form1's menus: the items, their names, captions and Ctrl shortcuts.
#include <QAction>
#include <QMenuBar>

#include "common/ui/look.h"
#include "shell/ui/main_window.h"

namespace talven {

using look::name_control;

// Gives the item its name, caption, key and handler and returns the action, which build_menus()
// keeps where it must set or read a check mark. The menu owns the action; an empty key sequence
// leaves the item without a shortcut.
QAction* MainWindow::add_item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                              void (MainWindow::*handler)()) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setShortcut(key);
  // The key works wherever the focus is within the window, with the menu closed.
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, handler);
  return action;
}

// Each Ctrl letter given out here also stands in is_menu_key() in main_widgets.cpp. A letter
// missing there could be taken by the entry box while it has the focus, as Ctrl+A is by a line
// edit for selecting its text.
void MainWindow::build_menus() {
  QMenuBar* bar = menuBar();
  name_control(bar, QStringLiteral("menu"), QStringLiteral("Меню"));

  QMenu* file = bar->addMenu(QStringLiteral("ФАЙЛ"));
  name_control(file, QStringLiteral("name"), QStringLiteral("ФАЙЛ"));
  add_item(file, QStringLiteral("new"), QStringLiteral("Новый диалог"), QKeySequence(Qt::CTRL | Qt::Key_N),
           &MainWindow::NewDialogue);
  add_item(file, QStringLiteral("still"), QStringLiteral("Режим диалога"), QKeySequence(Qt::CTRL | Qt::Key_R),
           &MainWindow::ToggleDisplayMode);
  add_item(file, QStringLiteral("firstname"), QStringLiteral("Имя"), QKeySequence(Qt::CTRL | Qt::Key_Y),
           &MainWindow::OpenNamePrompt);
  understand_typos_ =
      add_item(file, QStringLiteral("typos"), QStringLiteral("Понимать опечатки"), {}, &MainWindow::ToggleTypos);
  // These two items carry a check mark. A click flips the mark before triggered is sent, so
  // ToggleTypos() and ToggleTopics() read the new state from the action.
  understand_typos_->setCheckable(true);
  // The first mark comes from the shell's setting. setChecked() does not send triggered, so the
  // handler is not run by it.
  understand_typos_->setChecked(shell_.understands_typos());
  keep_to_topic_ =
      add_item(file, QStringLiteral("topics"), QStringLiteral("Держаться темы"), {}, &MainWindow::ToggleTopics);
  keep_to_topic_->setCheckable(true);
  keep_to_topic_->setChecked(shell_.keeps_to_topic());
  add_item(file, QStringLiteral("exit"), QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q),
           &MainWindow::Exit);

  QMenu* persona = bar->addMenu(QStringLiteral("ЛИЧНОСТЬ"));
  name_control(persona, QStringLiteral("character_general"), QStringLiteral("ЛИЧНОСТЬ"));
  add_item(persona, QStringLiteral("character_see"), QStringLiteral("Просмотреть характер TALVEN"),
           QKeySequence(Qt::CTRL | Qt::Key_A), &MainWindow::OpenCard);
  add_item(persona, QStringLiteral("character_hist"), QStringLiteral("Просмотреть влияние взаимоотношений"),
           QKeySequence(Qt::CTRL | Qt::Key_B), &MainWindow::OpenMoodChart);
  add_item(persona, QStringLiteral("teach_missed"), QStringLiteral("Чему научить TALVEN?"),
           QKeySequence(Qt::CTRL | Qt::Key_T), &MainWindow::OpenMissed);
  add_item(persona, QStringLiteral("why"), QStringLiteral("Почему ты так ответил?"), QKeySequence(Qt::CTRL | Qt::Key_W),
           &MainWindow::OpenWhy);

  QMenu* help = bar->addMenu(QStringLiteral("ПОМОЩЬ"));
  name_control(help, QStringLiteral("hren"), QStringLiteral("ПОМОЩЬ"));
  add_item(help, QStringLiteral("help"), QStringLiteral("О программе"), QKeySequence(Qt::CTRL | Qt::Key_H),
           &MainWindow::OpenAbout);
}

}  // namespace talven
