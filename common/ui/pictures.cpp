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

}  // namespace talven::look
