#pragma once
// File readers return a sound default and report what was wrong here, and
// writers report their failures; the windows show what take_new() gives.
// How often a message is said depends on what it is about (Said).
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace talven {

enum class Said {
  // A damaged or missing file, read again at every turn: said the first time.
  Once,
  // A failure of something the person did (a lesson, a deletion, a saved
  // setting): said every time, or the person would take the next one for done.
  EveryTime,
  // A failure of the program's own step, repeated at every turn (the history
  // counts on a full disk): said the first time, then its repeats are summed
  // up at most once every kSummaryIntervalMs: "... (и ещё 20 раз)".
  Summed,
};

class Problems {
 public:
  // Milliseconds on a clock that only goes forward; the summaries' timing.
  using Now = std::function<qint64()>;
  explicit Problems(Now now = {});

  // Bidirectional and other control characters in it are shown escaped
  // (see shown_text), so a text quoted in a message cannot turn it around.
  void report(const QString& message, Said said = Said::Once);
  // Messages not taken before, in the order they were reported, and the
  // summaries that are due.
  QStringList take_new();
  bool has_new() const;
  // Every message ever reported, each once.
  const QSet<QString>& all() const { return seen_; }

  static constexpr qint64 kSummaryIntervalMs = 60000;

 private:
  struct Repeats {
    qint64 said_at = 0;
    int unsaid = 0;
  };
  bool summary_due(const Repeats& repeats, qint64 now) const;

  Now now_;
  QSet<QString> seen_;
  QStringList fresh_;
  QHash<QString, Repeats> repeats_;
};

// `problems` may be null: then nobody is listening.
inline void report(Problems* problems, const QString& message, Said said = Said::Once) {
  if (problems) problems->report(message, said);
}

// The text with its bidirectional controls (U+202E and the like) and C0
// control characters written as [U+202E]: shown as they are, they would
// reorder or hide the message around them. Square brackets, as a message
// box could take angle brackets for markup.
QString shown_text(const QString& text);

QString missing_file_message(const QString& file);
QString damaged_file_message(const QString& file, const QString& what);
// The file is there but was not read (a FIFO, a device, too large).
QString unreadable_file_message(const QString& file, const QString& why);
QString unwritable_file_message(const QString& file, const QString& why);
// Text with characters that have no Windows-1251 form went into the file with "?" for them.
QString lossy_file_message(const QString& file);
// The name was a link to `target`; the write made it a file of its own.
QString replaced_link_message(const QString& file, const QString& target);

}  // namespace talven
