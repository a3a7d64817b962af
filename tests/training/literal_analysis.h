#pragma once
// The vocabulary analysis done the slow way, step by step as the training
// window's procedure describes it: N passes, each reading the working copy
// twice. The fast analysis must give the same bytes.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/paths.h"

namespace talven::testing {

using PassSink = std::function<void(qsizetype pass, qsizetype line_count)>;

// The key a pass compares: the text before the first "|" at position 4 or
// later, or the whole line when there is none.
inline QString literal_candidate(const QString& line) {
  const qsizetype bar = line.indexOf(QLatin1Char('|'), 3);
  return bar < 0 ? line : line.left(bar);
}

// One pass's choice over the working copy; empty when no line is left.
inline QString literal_best(const QStringList& working) {
  bool found = false;
  QString best;
  for (const QString& line : working) {
    if (line.size() < 4) continue;
    if (!found) {
      best = line.left(4);
      found = true;
    }
    const QString cand = literal_candidate(line);
    if (cand.mid(1) == best.mid(1) && cand.at(0) > best.at(0)) best = cand;
    if (cand.size() > best.size()) best = cand;
  }
  return best;
}

struct LiteralBases {
  QByteArray sorted;
  QByteArray self_use;
  qsizetype line_count = 0;
};

inline QByteArray crlf_lines(const QStringList& lines) {
  LineWriter writer;
  for (const QString& line : lines) writer.text(line);
  return writer.bytes();
}

inline QStringList self_use_lines(const QStringList& sorted) {
  QStringList out;
  for (const QString& line : sorted) {
    if (line.size() > 1 && line.at(1) == u'1') out.append(line);
  }
  return out;
}

// In memory: the working copy is a list instead of Person/base1.tv3.
inline LiteralBases literal_analysis(const QByteArray& training_base, const PassSink& pass = {}) {
  const QStringList lines = LineReader(decode_cp1251(training_base)).read_all_lines();
  const qsizetype n = lines.size();
  QStringList working = lines;
  QStringList collected;
  for (qsizetype i = 1; i <= n; ++i) {
    if (pass) pass(i, n);
    const QString best = literal_best(working);
    if (best.isEmpty()) continue;
    for (QString& line : working) {
      if (line.left(best.size()) == best) {
        collected.append(line);
        line = QStringLiteral("-");
      }
    }
  }
  return {crlf_lines(collected), crlf_lines(self_use_lines(collected)), n};
}

// On the files of a persona directory, with the work files the procedure
// names. Draws pass N+1 at the end as the window does.
// Open for writing, as the procedure does: creates the file or empties it.
inline void open_and_write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline qsizetype literal_analysis_on_files(const QString& root, const PassSink& pass = {}) {
  const QString base0 = paths::in(root, paths::base(0));
  const QString base1 = paths::in(root, paths::base(1));
  const QString base1_work = paths::in(root, paths::kSortedWork);
  const QString base0_work = paths::in(root, paths::kTrainingWork);
  const QString base3 = paths::in(root, paths::base(3));

  // Copy the training base to the working copy, counting its lines.
  LineReader reader = LineReader::open(base0);
  LineWriter copy;
  qsizetype n = 0;
  while (!reader.at_end()) {
    copy.text(reader.read_line());
    ++n;
  }
  open_and_write(base1, copy.bytes());

  QFile collected(base0_work);
  collected.open(QIODevice::WriteOnly | QIODevice::Truncate);
  for (qsizetype i = 1; i <= n; ++i) {
    if (pass) pass(i, n);
    const QString best = literal_best(read_lines(base1));
    if (best.isEmpty()) continue;
    LineReader again = LineReader::open(base1);
    LineWriter next;
    while (!again.at_end()) {
      const QString line = again.read_line();
      if (line.left(best.size()) == best) {
        LineWriter moved;
        moved.text(line);
        collected.write(moved.bytes());
        next.text(QStringLiteral("-"));
      } else {
        next.text(line);
      }
    }
    open_and_write(base1_work, next.bytes());
    QFile::remove(base1);
    QFile::rename(base1_work, base1);
  }
  collected.close();
  QFile::remove(base1);
  QFile::rename(base0_work, base1);

  open_and_write(base3, crlf_lines(self_use_lines(read_lines(base1))));
  if (pass) pass(n + 1, n);
  return n;
}

}  // namespace talven::testing
