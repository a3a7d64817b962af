#pragma once
// The hand-made stock bases: base4 prefixes and base5 suffixes (any text, one
// a line), base6 stock answers and base7 farewells (the text followed by its
// mood digit). Every line counts, empty ones included.
#include <QString>
#include <QStringList>

#include "common/mood.h"
#include "common/paths.h"
#include "common/random.h"
#include "engine/context.h"

namespace talven {

// The lines of Person/base<n>.tv3; a missing file reads as empty and is reported once.
QStringList read_base_lines(const Context& ctx, int n);

// The lines that `fits(index, line)` picks out (index from 0): how many, and
// the index of the k-th of them (k from 1), -1 when there are fewer.
template <class Fits>
int count_lines(const QStringList& lines, Fits fits) {
  int n = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) n += fits(i, lines[i]) ? 1 : 0;
  return n;
}
template <class Fits>
qsizetype kth_line(const QStringList& lines, Fits fits, int k) {
  for (qsizetype i = 0, seen = 0; i < lines.size(); ++i)
    if (fits(i, lines[i]) && ++seen == k) return i;
  return -1;
}

// One of n to choose from: k = 1 + Int(Rnd × n), drawn even when n is 0.
inline int draw_rank(Random& random, int n) { return 1 + draw(random, n); }

// Picks out the lines of one mood, by their last character.
struct LinesOfMood {
  int mood;
  bool operator()(qsizetype, const QString& line) const { return line_mood(line) == mood; }
};

// A base whose lines end in their mood digit: the opening remarks (base2),
// the stock answers (base6) and the farewells (base7).
class MoodBase {
 public:
  MoodBase(const Context& ctx, int n) : file_(paths::base(n)), lines_(read_base_lines(ctx, n)) {}

  const QString& file() const { return file_; }
  const QStringList& lines() const { return lines_; }
  int count(int mood) const { return count_lines(lines_, LinesOfMood{mood}); }
  // The index of a line of a drawn rank among those of `mood`. The draw is
  // made even when the mood has no line, which then gives -1.
  qsizetype draw_line(int mood, Random& random) const {
    return kth_line(lines_, LinesOfMood{mood}, draw_rank(random, count(mood)));
  }

 private:
  QString file_;
  QStringList lines_;
};

// When no taught reply was chosen: a stock line of the drawn slot's mood, or
// the face alone. Returns the answer's slot, never 1; also in work_number.
int StockAnswer(Context& ctx);

// Re-reads the character file (so `character` holds its weights again), then
// may put a random prefix before answer_text and, only after a prefix, a
// random suffix after it. The caller checks whether the answer may be decorated.
void PrefixAndSuffix(Context& ctx);

}  // namespace talven
