#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "common/persona_location.h"
#include "common/problems.h"
#include "common/ui/look.h"
#include "common/ui/pictures.h"
#include "common/ui/qt_translation.h"
#include "shell/single_instance.h"
#include "shell/ui/main_window.h"

namespace {

// The box of a second talven3 closes by itself: the first window is what
// the person came for.
constexpr int kSecondBoxMs = 3000;

int say_already_talking(bool brought_forward) {
  const QString text = talven::SingleInstance::already_talking_text(brought_forward);
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  QMessageBox box(QMessageBox::Information, QStringLiteral("TALVEN3"), text, QMessageBox::Ok);
  talven::look::name_control(&box, QStringLiteral("already_talking"), QStringLiteral("TALVEN уже открыт"));
  talven::look::finish_window(&box);
  // Qt's Russian keeps "OK" in Latin letters.
  box.button(QMessageBox::Ok)->setText(QStringLiteral("Понятно"));
  QTimer::singleShot(kSecondBoxMs, &box, &QMessageBox::accept);
  box.exec();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("ru.talven.talven3"));
  talven::look::install_qt_translation(&app);
  const QIcon icon = talven::look::program_icon(QStringLiteral("icon_talven3"));
  if (!icon.isNull()) app.setWindowIcon(icon);

  talven::Problems problems;
  const QString root = talven::enter_persona_directory(&problems);

  // Before the window: its start-up step would empty the first one's log.
  talven::SingleInstance instance(root);
  if (instance.another_running()) return say_already_talking(instance.brought_forward());

  talven::MainWindow form1(root);
  QObject::connect(&instance, &talven::SingleInstance::come_forward, &form1, [&form1] {
    form1.showNormal();
    form1.raise();
    form1.activateWindow();
    // The training window or another child stays in front of the window it belongs to.
    if (QWidget* child = form1.child_window()) {
      child->raise();
      child->activateWindow();
    }
  });
  form1.show();
  form1.report_problems(problems.take_new());
  return app.exec();
}
