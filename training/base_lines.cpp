#include "training/base_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

bool read_training_bytes(const QString& root, QByteArray* bytes, Problems* problems) {
  const QString path = paths::in(root, paths::base(0));
  QString why;
  const ReadStatus status = read_file(path, bytes, &why);
  // Every read serves something the person does (a lesson, a deletion, an
  // analysis), and each one that cannot be done is said.
  if (status == ReadStatus::Refused) {
    report(problems, QStringLiteral("Не удалось прочитать файл %1: %2").arg(paths::base(0), why), Said::EveryTime);
    return false;
  }
  if (status == ReadStatus::Missing) {
    QDir().mkpath(QFileInfo(path).path());
    // Created only if still missing: school may have created and taught it
    // since, and replacing it with an empty one would lose what it taught.
    // Said nothing about: the first training base is made at the first use.
    QFile created(path);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    if (read_file(path, bytes, &why) != ReadStatus::Read) {
      report(problems, unwritable_file_message(paths::base(0), created.errorString()), Said::EveryTime);
      return false;
    }
  }
  // Said, but every line is kept: edits pass the lines they do not touch through.
  if (has_control_bytes(*bytes)) report(problems, damaged_file_message(paths::base(0), binary_file_what()));
  return true;
}

}  // namespace talven
