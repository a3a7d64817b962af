#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "common/persona_location.h"
#include "common/problems.h"
#include "shell/ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.talven.talven3"));
  Q_INIT_RESOURCE(pictures);
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    const QString file = QStringLiteral(":/pictures/icon_talven3_%1.png").arg(size);
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));  // with its size it loads when drawn
  }
  if (!icon.isNull()) app.setWindowIcon(icon);

  talven::Problems problems;
  const QString root = talven::enter_persona_directory(&problems);

  talven::MainWindow form1(root);
  form1.show();
  form1.report_problems(problems.take_new());
  return app.exec();
}
