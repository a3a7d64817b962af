#pragma once
// A throw-away persona directory with files written in Windows-1251 CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace talven::testing {

class TempPersona {
 public:
  TempPersona();
  QString root() const { return dir_.path(); }
  QString path(const QString& relative) const;

  // Each line is written followed by CR LF.
  void write_lines(const QString& relative, const QStringList& lines) const;
  void write_bytes(const QString& relative, const QByteArray& bytes) const;
  void write_numbers(const QString& relative, const QList<int>& numbers) const;
  QByteArray bytes(const QString& relative) const;
  // The file split at CR LF; a missing file gives an empty list.
  QStringList lines(const QString& relative) const;
  bool exists(const QString& relative) const;
  void remove(const QString& relative) const;
  // Gives the file a modification time that long ago, as a file left alone has.
  void age(const QString& relative, qint64 seconds_ago) const;

  // Copies the bundled persona of the repository in.
  void copy_bundled() const;

 private:
  QTemporaryDir dir_;
};

// The bytes of lines written as a file: each one encoded, then CR LF.
QByteArray cp1251_lines(const QStringList& lines);

// Every line ends in CR LF and nothing follows the last one: no write was torn.
bool whole_lines(const QByteArray& bytes);

}  // namespace talven::testing
