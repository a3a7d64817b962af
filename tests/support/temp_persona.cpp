/*
 * Builds a persona below a temporary directory and reads back what a test or the program left
 * there. Lists of lines go through cp1251_lines to write_bytes, and lines() takes the way back,
 * from bytes() through the decoder. Names are relative to the temporary directory. A file that
 * cannot be opened for writing or dated aborts the run, while one that cannot be read comes back
 * empty.
 */
#include "support/temp_persona.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/cp1251.h"
#include "common/line_file.h"

namespace talven::testing {

TempPersona::TempPersona() { QDir(dir_.path()).mkpath(QStringLiteral("Person")); }

QString TempPersona::path(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

QByteArray cp1251_lines(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += encode_cp1251(line) + "\r\n";
  return out;
}

// A CR without its LF or an LF without its CR fails wherever it stands: "a\r\n" passes, "a\nb\r\n"
// does not. An empty file passes.
bool whole_lines(const QByteArray& bytes) {
  if (bytes.isEmpty()) return true;
  if (!bytes.endsWith("\r\n")) return false;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

void TempPersona::write_lines(const QString& relative, const QStringList& lines) const {
  write_bytes(relative, cp1251_lines(lines));
}

void TempPersona::write_bytes(const QString& relative, const QByteArray& bytes) const {
  QDir().mkpath(QFileInfo(path(relative)).path());
  QFile file(path(relative));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path(relative)));
  file.write(bytes);
}

void TempPersona::write_numbers(const QString& relative, const QList<int>& numbers) const {
  LineWriter writer;
  for (int n : numbers) writer.number(n);
  write_bytes(relative, writer.bytes());
}

QByteArray TempPersona::bytes(const QString& relative) const {
  QFile file(path(relative));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QStringList TempPersona::lines(const QString& relative) const {
  const QString text = decode_cp1251(bytes(relative));
  if (text.isEmpty()) return {};
  QStringList out = text.split(QStringLiteral("\r\n"));
  // Text that ends in CR LF splits into one piece too many: "a\r\nb\r\n" gives "a", "b" and an
  // empty one, which is dropped. A last line without CR LF is kept.
  if (out.last().isEmpty()) out.removeLast();
  return out;
}

bool TempPersona::exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }

void TempPersona::remove(const QString& relative) const { QFile::remove(path(relative)); }

void TempPersona::age(const QString& relative, qint64 seconds_ago) const {
  QFile file(path(relative));
  if (!file.open(QIODevice::ReadWrite) ||
      !file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds_ago), QFileDevice::FileModificationTime))
    qFatal("cannot date %s", qPrintable(path(relative)));
}

void TempPersona::copy_bundled() const {
  const QString source = QStringLiteral(TALVEN_SOURCE_DIR) + QStringLiteral("/persona");
  QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString relative = QDir(source).relativeFilePath(file);
    QDir().mkpath(QFileInfo(path(relative)).path());
    // QFile::copy does not overwrite, so a file already there has to go first.
    QFile::remove(path(relative));
    QFile::copy(file, path(relative));
    // The copy takes over the permissions of its source, which may be read-only, and tests rewrite
    // these files.
    QFile(path(relative)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
}

}  // namespace talven::testing
