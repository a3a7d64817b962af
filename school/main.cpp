/*
 * Starts the training window in School mode as a program of its own, entering the persona
 * directory first because the window is built on its path. Problems gathered by then are shown
 * only once the window is visible.
 */
#include <QApplication>

#include "common/persona_location.h"
#include "common/problems.h"
#include "common/ui/pictures.h"
#include "common/ui/qt_translation.h"
#include "training/ui/training_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.talven.school"));
  talven::look::install_qt_translation(&app);
  talven::Problems problems;
  const QString root = talven::enter_persona_directory(&problems);

  talven::TrainingWindow window(talven::TrainingWindow::Mode::School, root);
  const QIcon icon = talven::look::program_icon(QStringLiteral("icon_school"));
  if (!icon.isNull()) app.setWindowIcon(icon);
  window.show();
  window.show_messages(problems.take_new());
  return app.exec();
}
