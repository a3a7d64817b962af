/*
 * Picks the directory the program works in and makes it current, so that relative file names reach
 * the persona. A usable Person folder where the program started wins; otherwise the person's own
 * data directory is entered, after being created and filled from a bundle if it has no Person yet.
 * That folder is the mark of a filled directory, so fill_from_bundle puts it in place last.
 * Without a data directory, or when it cannot be created or entered, the starting directory stays
 * in use and a message says so.
 */
#include "common/persona_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/paths.h"

#ifndef TALVEN_BUNDLE_FROM_BINDIR
#define TALVEN_BUNDLE_FROM_BINDIR "../share/talven3/persona"
#endif

namespace talven {

namespace {

// A fixed name, not the application's: both programs must share one persona.
const QString kOwnDirName = QStringLiteral("talven3");
// Person is copied here first and renamed into place, so that a copy cut short
// never looks like a whole persona on the next start.
const QString kPersonPart = QStringLiteral("Person.part");

bool holds_persona(const QString& dir) { return QFileInfo(paths::in(dir, paths::kPersonDir)).isDir(); }

// Why a Person entry of the working directory cannot be the persona's
// folder, or an empty text when it can (or when there is none at all).
QString unusable_person(const QString& dir) {
  const QFileInfo person(paths::in(dir, paths::kPersonDir));
  // exists() follows links, so a link to nothing counts as absent; isSymLink() tells it from a
  // name that is not there at all.
  if (!person.exists()) return person.isSymLink() ? QStringLiteral("это ссылка на то, чего нет") : QString();
  if (!person.isDir()) return QStringLiteral("это файл, а не папка");
  // A folder needs the execute right too: without it its names may be listed but its files not
  // opened.
  if (!person.isReadable() || !person.isExecutable()) return QStringLiteral("нет прав на чтение этой папки");
  return {};
}

// Copies the tree below `from` into `to`, keeping every file already there.
bool copy_missing(const QString& from, const QString& to, const QString& skip, Problems* problems) {
  if (!QDir().mkpath(to)) {
    report(problems, unwritable_file_message(to, QStringLiteral("не удалось создать папку")));
    return false;
  }
  bool whole = true;
  const auto entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // Holds at the top level only: the recursive call passes an empty skip, which matches no name.
    if (entry.fileName() == skip) continue;
    const QString target = paths::in(to, entry.fileName());
    if (entry.isDir()) {
      // The call stands before "&& whole" so that a folder is still copied after an earlier
      // failure; the other way round, one bad file would leave out every later folder.
      whole = copy_missing(entry.filePath(), target, QString(), problems) && whole;
      continue;
    }
    if (QFileInfo::exists(target)) continue;
    QFile source(entry.filePath());
    if (!source.copy(target)) {
      report(problems, unwritable_file_message(target, source.errorString()));
      whole = false;
      continue;
    }
    // The bundle is read-only once installed; the person's copy must not be.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                      QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  }
  return whole;
}

// Copies the loose files first, then Person under its temporary name, then renames it. If a step
// for Person fails, the part is removed and no Person folder appears, so the next start tries
// again; loose files already copied are then passed over.
bool fill_from_bundle(const QString& bundle, const QString& own, Problems* problems) {
  bool whole = copy_missing(bundle, own, paths::kPersonDir, problems);
  const QString part = paths::in(own, kPersonPart);
  QDir(part).removeRecursively();  // left by a copy cut short
  if (!copy_missing(paths::in(bundle, paths::kPersonDir), part, QString(), problems)) {
    QDir(part).removeRecursively();
    return false;
  }
  // Both names are relative to `own`, so the folder changes its name in one step within one
  // directory. The rename fails if something called Person, such as a plain file, is already
  // there.
  if (!QDir(own).rename(kPersonPart, paths::kPersonDir)) {
    report(problems, unwritable_file_message(paths::in(own, paths::kPersonDir),
                                             QStringLiteral("не удалось переименовать %1").arg(part)));
    QDir(part).removeRecursively();
    return false;
  }
  // False here means that Person is in place but some loose file was not copied; the caller then
  // only leaves out its "created" message.
  return whole;
}

}  // namespace

QStringList bundled_persona_places() {
  QStringList places;
  // applicationDirPath() needs the application object. With the default macro, a program in
  // /usr/bin gives /usr/share/talven3/persona.
  if (QCoreApplication::instance()) {
    places << QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                              QString::fromUtf8(TALVEN_BUNDLE_FROM_BINDIR));
  }
#ifdef TALVEN_BUILD_TREE_PERSONA
  places << QString::fromUtf8(TALVEN_BUILD_TREE_PERSONA);
#endif
  return places;
}

QString bundled_persona(const QStringList& places) {
  for (const QString& place : places) {
    if (holds_persona(place)) return place;
  }
  return {};
}

QString own_persona_directory() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : paths::in(data, kOwnDirName);
}

QString enter_persona_directory(Problems* problems) {
  return enter_persona_directory(problems, bundled_persona_places());
}

QString enter_persona_directory(Problems* problems, const QStringList& bundles) {
  const QString here = QDir::currentPath();
  const QString unusable = unusable_person(here);
  // Both tests are needed: the reason is also empty when there is no Person entry at all.
  if (unusable.isEmpty() && holds_persona(here)) return here;
  const QString own = own_persona_directory();
  if (!unusable.isEmpty())
    report(problems, QStringLiteral("Папка %1 в %2 не годится: %3; собеседник работает в своей личной папке %4.")
                         .arg(paths::kPersonDir, here, unusable, own));

  if (own.isEmpty()) {
    report(problems, QStringLiteral("Не найдена папка данных пользователя; собеседник работает в папке %1.").arg(here));
    return here;
  }
  // Only a directory without Person is filled, so what the persona has learned is never mixed with
  // bundled files on later starts.
  if (!holds_persona(own)) {
    if (!QDir().mkpath(own)) {
      report(problems, QStringLiteral("Не удалось создать папку %1; собеседник работает в папке %2.").arg(own, here));
      return here;
    }
    const QString bundle = bundled_persona(bundles);
    // No bundle is not fatal: the empty directory is still entered below.
    if (bundle.isEmpty()) {
      report(problems, QStringLiteral("Не найдены файлы собеседника, поставляемые с программой (%1); в папке %2 "
                                      "вместо них используются значения по умолчанию.")
                           .arg(bundles.join(QStringLiteral(", ")), own));
    } else if (fill_from_bundle(bundle, own, problems)) {
      report(problems, QStringLiteral("Создана личная папка собеседника %1: в ней хранятся его файлы и всё, "
                                      "чему вы его научите.")
                           .arg(own));
    }
  }
  if (!QDir::setCurrent(own)) {
    report(problems, QStringLiteral("Не удалось перейти в папку %1; собеседник работает в папке %2.").arg(own, here));
    return here;
  }
  return QDir::currentPath();
}

}  // namespace talven
