#pragma once
// File readers return a sound default and report what was wrong here; the
// window shows each message once, however often the reader runs.
#include <QSet>
#include <QString>
#include <QStringList>

namespace talven {

class Problems {
 public:
  void report(const QString& message);
  // Messages not taken before, in the order they were first reported.
  QStringList take_new();
  bool has_new() const { return !fresh_.isEmpty(); }
  const QSet<QString>& all() const { return seen_; }

 private:
  QSet<QString> seen_;
  QStringList fresh_;
};

// `problems` may be null: then nobody is listening.
inline void report(Problems* problems, const QString& message) {
  if (problems) problems->report(message);
}

QString missing_file_message(const QString& file);
QString damaged_file_message(const QString& file, const QString& what);
QString unwritable_file_message(const QString& file, const QString& why);
// Text with characters that have no Windows-1251 form went into the file with "?" for them.
QString lossy_file_message(const QString& file);

}  // namespace talven
