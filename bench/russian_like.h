#pragma once
// Generated persona bases for the benchmarks, shaped as the bundled persona:
// phrases of one to eight Russian-like words (the common short words often,
// a long tail of others rarely, as in speech), one to four replies each,
// about 87 bytes a line, some commas and end marks. Written as the files are:
// Windows-1251, CR LF.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <QElapsedTimer>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/paths.h"

namespace talven::bench {

class RussianLike {
 public:
  explicit RussianLike(unsigned seed) : gen_(seed) {
    static const char16_t* kCommon[] = {u"я",   u"ты",  u"у",   u"меня", u"в",    u"на",   u"не",   u"тебя",
                                        u"что", u"мне", u"как", u"с",    u"есть", u"хочу", u"день", u"это",
                                        u"а",   u"и",   u"так", u"вот",  u"да",   u"нет",  u"мы",   u"он"};
    for (const char16_t* w : kCommon) words_.append(QString::fromUtf16(w));
    static const QString kSyllables = QStringLiteral(
        "ба ве ги до жу за ки ло му но пе ри со ту фа хо це чи шо ща "
        "ль ня рю ст тр кр пр ск вл зн мо ка ра ни ет ов ай ый ой");
    const QStringList syllables = kSyllables.split(u' ');
    while (words_.size() < 20000) {
      QString w;
      const int n = 1 + pick(3);
      for (int i = 0; i < n; ++i) w += syllables.at(pick(static_cast<int>(syllables.size())));
      words_.append(w);
    }
    // Zipf: the k-th word about 1/k as often as the first.
    double sum = 0;
    for (qsizetype k = 0; k < words_.size(); ++k) cumulative_.push_back(sum += 1.0 / static_cast<double>(k + 1));
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); }

  QString words(int low, int high) {
    const int n = low + pick(high - low + 1);
    QString out;
    for (int i = 0; i < n; ++i) {
      if (i) out += pick(8) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
      out += word();
    }
    return out;
  }

  QString phrase() {
    static const QString kEnds[] = {QString(),           QString(),           QStringLiteral("?"),  QStringLiteral("?"),
                                    QStringLiteral("!"), QStringLiteral("."), QStringLiteral("...")};
    QString p = words(1, 8) + kEnds[pick(7)];
    if (pick(3) == 0) p[0] = p[0].toUpper();
    return p;
  }

  // A training base line: flags, mood, phrase, replies.
  QString record() {
    QString line = QString::number(pick(4) ? 1 : 0) + QString::number(pick(5) ? 0 : 1) + QString::number(1 + pick(8)) +
                   phrase() + QStringLiteral("||");
    const int replies = 1 + pick(4);
    for (int r = 0; r < replies; ++r)
      line += (r ? QStringLiteral("|") : QString()) + words(2, 8) + QString::number(pick(9));
    return line;
  }

  QByteArray training_base(int records) {
    QString text;
    for (int i = 0; i < records; ++i) text += record() + QStringLiteral("\r\n");
    return encode_cp1251(text);
  }

 private:
  const QString& word() {
    const double u = std::uniform_real_distribution<double>(0.0, cumulative_.back())(gen_);
    const auto at = std::lower_bound(cumulative_.begin(), cumulative_.end(), u) - cumulative_.begin();
    return words_.at(std::min<qsizetype>(at, words_.size() - 1));
  }

  std::mt19937 gen_;
  QStringList words_;
  std::vector<double> cumulative_;
};

inline bool write_file(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An old modification time, so the file's version is trusted and kept.
inline void settle(const QString& path, int seconds_ago) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite) ||
      !file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds_ago), QFileDevice::FileModificationTime))
    std::fprintf(stderr, "cannot date %s\n", qPrintable(path));
}

// Milliseconds the work takes.
template <typename F>
double ms(F&& work) {
  QElapsedTimer t;
  t.start();
  work();
  return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// A persona file of text lines, as the programs write it.
inline void write_lines(const QString& root, const QString& file, const QStringList& text) {
  LineWriter w;
  for (const QString& l : text) w.text(l);
  write_file(paths::in(root, file), w.bytes());
}

// The settings, the character (the bundled persona's weights, with the given
// match threshold and talk chance) and a history with some talk in it.
inline void write_run_files(const QString& root, int threshold, int talk) {
  write_lines(root, paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
  QStringList character;
  for (int v : {4, 300, 260, 90, 25, 80, 70, 90, 25, 12, threshold, talk, 50}) character.append(number_item_text(v));
  character << QStringLiteral("14.02.24") << number_item_text(20) << number_item_text(35);
  write_lines(root, paths::kCharacter, character);
  QStringList history;
  for (int v : {40, 30, 5, 10, 8, 6, 7, 4, 1, 2, 1, 3, 2, 2, 1, 5}) history.append(number_item_text(v));
  write_lines(root, paths::kHistory, history);
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// kB from /proc/self/status: "VmRSS" now, "VmHWM" at the most.
inline long status_kb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(static_cast<qsizetype>(std::strlen(field)) + 1).trimmed().split(' ').first().toLong();
  return -1;
}

}  // namespace talven::bench
