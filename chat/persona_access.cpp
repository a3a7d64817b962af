/*
 * Finds the persona's directory, tests it for writing and copies it. main takes the directory
 * first and goes no further when the result is empty; a talk then needs an empty answer from
 * unwritable_reason(), while a check works on a copy. Failures come back as Russian text for the
 * caller to print.
 */
#include "chat/persona_access.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/paths.h"
#include "common/persona_location.h"

namespace talven {
namespace {

// access() asks about the permission without opening the file or changing it.
bool writable(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

}  // namespace

QString chat_persona_directory(const QString& given, Problems* problems, QString* error) {
  const QString root = given.isEmpty() ? enter_persona_directory(problems) : QFileInfo(given).absoluteFilePath();
  if (!QFileInfo(paths::in(root, paths::kPersonDir)).isDir()) {
    *error = QStringLiteral("Не найден собеседник: в папке %1 нет папки %2.")
                 .arg(QDir::toNativeSeparators(root), paths::kPersonDir);
    return {};
  }
  return root;
}

QString unwritable_reason(const QString& root) {
  // The empty name stands for `root` itself.
  for (const QString& dir : {QString(), paths::kPersonDir}) {
    const QString path = dir.isEmpty() ? root : paths::in(root, dir);
    if (!writable(path))
      return QStringLiteral("Папка %1 только для чтения: TALVEN не сможет записать в неё беседу.").arg(path);
  }
  for (const QString& file : {paths::kDialogueLog, paths::kSettings, paths::kHistory}) {
    const QString path = paths::in(root, file);
    // A file that does not exist yet is no obstacle.
    if (QFileInfo::exists(path) && !writable(path))
      return QStringLiteral("Файл %1 только для чтения: TALVEN не сможет записать в него беседу.").arg(path);
  }
  return {};
}

bool copy_persona(const QString& from, const QString& to, QString* error) {
  // The settings and the Person folder are all a conversation reads; the
  // rest of the directory may be anything (it can be a home directory).
  QStringList files;
  if (QFileInfo::exists(paths::in(from, paths::kSettings))) files << paths::kSettings;
  const QString person = paths::in(from, paths::kPersonDir);
  QDirIterator it(person, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    // The path is kept relative to `from`: /a/Person/base1.tv3 under /a becomes Person/base1.tv3
    // and keeps its place under `to`.
    const QString relative = QDir(from).relativeFilePath(it.next());
    if (!relative.endsWith(QStringLiteral(".tmp"))) files << relative;
  }
  if (!QDir().mkpath(paths::in(to, paths::kPersonDir))) {
    *error = QStringLiteral("не удалось создать папку %1").arg(paths::in(to, paths::kPersonDir));
    return false;
  }
  for (const QString& relative : files) {
    const QString target = paths::in(to, relative);
    // The result is not looked at, because a folder that could not be made shows up as a failed
    // copy just below.
    QDir().mkpath(QFileInfo(target).path());
    QFile file(paths::in(from, relative));
    // QFile::copy() never overwrites, so `to` must not hold these files yet. A failure leaves the
    // files copied so far.
    if (!file.copy(target)) {
      *error = QStringLiteral("не удалось скопировать %1: %2").arg(file.fileName(), file.errorString());
      return false;
    }
    // An installed persona is read-only; its copy must take the conversation.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  return true;
}

}  // namespace talven
