#include <QApplication>

#include "common/persona_location.h"
#include "common/problems.h"
#include "common/ui/pictures.h"
#include "common/ui/qt_translation.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.talven.talven3"));
  talven::look::install_qt_translation(&app);
  const QIcon icon = talven::look::program_icon(QStringLiteral("icon_talven3"));
  if (!icon.isNull()) app.setWindowIcon(icon);

  talven::Problems problems;
  const QString root = talven::enter_persona_directory(&problems);

  talven::MainWindow form1(root);
  form1.show();
  form1.report_problems(problems.take_new());
  return app.exec();
}
