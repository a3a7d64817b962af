#pragma once
// What the programs make of the persona's phrases, asked of their own code:
// which keywords of Person/base8.tv3 count for a line and what mood they
// give it (the turn's keyword guess), and how likely each taught phrase is
// to be found for a line (the turn's phrase search over the sorted base the
// analysis makes of Person/base0.tv3).
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "engine/phrase_search.h"

namespace talven::check {

// What a check finds: a summary line per file, notes worth knowing, and
// problems, each naming its file and line where it has one.
struct Report {
  bool verbose = false;
  QStringList summary;
  QStringList notes;
  QStringList problems;
};

// How the reports show a text, and counts of moods from `first` on.
QString quoted(const QString& text);
QString per_mood(const QList<int>& counts, int first);
// Keywords with their moods: "рад" (2), "ура" (3).
QString listed(const QList<std::pair<QString, int>>& hits);

class KeywordTable {
 public:
  explicit KeywordTable(QStringList lines) : lines_(std::move(lines)) {}

  // The keywords that count for `entry`, with their moods, in file order.
  QList<std::pair<QString, int>> hits(const QString& entry) const;
  // The person's mood after the keywords, from mood 1 (Enter); nullopt when
  // they disagree and the mood turns random.
  std::optional<int> guess(const QString& entry) const;

 private:
  QStringList lines_;
};

// The records of the sorted phrase base, searched as a turn searches them.
class PhraseOutcomes {
 public:
  // `training_base` is the bytes of Person/base0.tv3.
  PhraseOutcomes(const QByteArray& training_base, qint32 match_threshold);

  struct Found {
    int pass = 0;     // 1..8, 0 for nothing
    int record = -1;  // index into phrases()
    bool operator==(const Found&) const = default;
  };
  // With every gate of the eight text passes open.
  Found first_found(const QString& entry, int human_mood) const;
  // The chance of each outcome over the random gates of passes 1..8; the
  // word-set passes that may follow are left out.
  std::vector<std::pair<Found, double>> outcomes(const QString& entry, int human_mood) const;

  // The phrase of each record, in the sorted base's order.
  const QStringList& phrases() const { return phrases_; }

 private:
  // With the k-th gate drawn open (0: the first eight) and the others shut.
  Found search(const QString& entry, int human_mood, int open_gate) const;

  qint32 threshold_;
  QStringList phrases_;
  mutable PhraseBase base_;
};

// Person/base8.tv3: keyword lines, moods, twins and keywords inside others.
void check_keywords(const QStringList& lines, Report& report);

// Person/base0.tv3: records, replies, the free-order form, the keyword moods
// of the phrases, and the phrases a longer one may take over.
void check_training_base(const QStringList& lines, const KeywordTable& keywords, const PhraseOutcomes& search,
                         Report& report);

// Lines a person types (UTF-8, LF): each should find a phrase of its own mood.
void check_small_talk(const QString& path, const KeywordTable& keywords, const PhraseOutcomes& search, Report& report);

}  // namespace talven::check
