#include <QApplication>
#include <QFile>
#include <QIcon>

#include "common/persona_location.h"
#include "common/problems.h"
#include "training/ui/training_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.talven.school"));
  talven::Problems problems;
  const QString root = talven::enter_persona_directory(&problems);

  talven::TrainingWindow window(talven::TrainingWindow::Mode::School, root);
  const QString icon = QStringLiteral(":/pictures/icon_school.png");
  if (QFile::exists(icon)) app.setWindowIcon(QIcon(icon));
  window.show();
  window.show_messages(problems.take_new());
  return app.exec();
}
