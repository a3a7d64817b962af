#include "common/ui/pictures.h"

#include <QFile>

// Outside any namespace, as the resource's own function is.
static void init_pictures() { Q_INIT_RESOURCE(pictures); }

namespace talven::look {

void register_pictures() { init_pictures(); }

QString picture_path(const QString& name) {
  const QString path = QStringLiteral(":/pictures/") + name;
  return QFile::exists(path) ? path : QString();
}

QIcon picture(const QString& name) {
  const QString path = picture_path(name);
  return path.isEmpty() ? QIcon() : QIcon(path);
}

QIcon program_icon(const QString& stem) {
  register_pictures();
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    // Given with its size, each is loaded only when drawn.
    const QString path = picture_path(QStringLiteral("%1_%2.png").arg(stem).arg(size));
    if (!path.isEmpty()) icon.addFile(path, QSize(size, size));
  }
  return icon;
}

}  // namespace talven::look
