// A turn on generated bases of 50,000 and 1,000,000 records, at threshold
// 100 so that every gate opens: an entry taught as the first record, one
// taught as the last, and one that nothing matches (all twelve passes, then
// the tolerant search). Beside each, in the same run: one read and decode of
// Person/base1.tv3, and the record-by-record search of the same base read for
// the turn, as every turn did before the bases were kept in memory.
//
//   bench_turn [records]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "common/cp1251.h"
#include "common/file_store.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "engine/context.h"
#include "engine/literal_search.h"
#include "engine/persona_bases.h"
#include "engine/take_turn.h"
#include "engine/tolerant_search.h"
#include "russian_like.h"
#include "support/recording_timers.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::bench;
using talven::testing::RecordingTimers;

namespace {

constexpr int kRuns = 15;

struct Persona {
  QTemporaryDir dir;
  QString at(const QString& file) const { return paths::in(dir.path(), file); }
  void lines(const QString& file, const QStringList& text) const { write_lines(dir.path(), file, text); }
};

void write_persona(const Persona& p, const DerivedBases& bases) {
  write_run_files(p.dir.path(), 100, 75);
  p.lines(paths::base(4), {QStringLiteral("Ну")});
  p.lines(paths::base(5), {QStringLiteral("вот так.")});
  p.lines(paths::base(6), {QStringLiteral("Понятно.1"), QStringLiteral("Ух ты!6")});
  p.lines(paths::base(8), {QStringLiteral("абракадабра8")});
  write_file(p.at(paths::base(1)), bases.sorted);
  write_file(p.at(paths::base(3)), bases.self_use);
  settle(p.at(paths::base(1)), 3600);
}

struct Turns {
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  SystemRandom random;
  Problems problems;
  PersonaBases bases;
  Context ctx;
  explicit Turns(const QString& root) : ctx{state, screen, timers, random, root, &problems, nullptr, &bases} {
    for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 100;
    state.match_threshold = 100;
  }
  double turn(const QString& entry, int mood) {
    screen.text1 = entry;
    state.transcript_lines = {};
    return ms([&] { OnSmiley(ctx, mood); });
  }
};

struct Case {
  const char* name;
  QString entry;
  int mood;
};

int run(int records) {
  RussianLike make(20240214u + static_cast<unsigned>(records));
  const QByteArray training = make.training_base(records);
  const DerivedBases bases = derive_bases(training);
  Persona p;
  write_persona(p, bases);
  const QString root = p.dir.path();
  const PhraseBase base = PhraseBase::read(root, nullptr);
  const Case cases[] = {
      {"matches at once (first record)", base.phrase(0), base.mood(0)},
      {"matches late (last record)", base.phrase(base.size() - 1), base.mood(base.size() - 1)},
      {"matches nothing, then the tolerant search", QStringLiteral("Сегодня бабушка пекла пироги с капустой"), 1},
  };
  std::printf("== %d records, base1 %.1f MB, threshold 100\n", records, bases.sorted.size() / 1e6);

  std::vector<double> read_ms;
  for (int r = 0; r < 5; ++r) {
    read_ms.push_back(ms([&] {
      QByteArray bytes;
      read_file(p.at(paths::base(1)), &bytes);
      const QString text = decode_cp1251(bytes);
      if (text.isEmpty()) std::printf("empty\n");
    }));
  }
  const double read = median(read_ms);
  std::printf("  one read and decode of base1:                    %8.2f ms\n", read);

  Turns t(root);
  t.turn(cases[0].entry, cases[0].mood);  // the first turn reads the base and makes its indexes
  int bad = 0;
  for (const Case& c : cases) {
    std::vector<double> after;
    for (int r = 0; r < kRuns; ++r) after.push_back(t.turn(c.entry, c.mood));
    // Before: the base read for the turn and searched record by record.
    std::vector<double> before;
    const int before_runs = records > 100000 ? 1 : 3;
    int literal_pass = 0;
    for (int r = 0; r < before_runs; ++r) {
      before.push_back(ms([&] {
        const auto literal = testing::literal_records(read_text_lines(root, paths::base(1), nullptr));
        DialogueState st;
        st.match_threshold = 100;
        st.human_mood = c.mood;
        st.search_state = 1;
        st.entered_text = c.entry;
        SystemRandom random;
        qsizetype at = -1;
        literal_pass = testing::literal_search(st, c.entry, literal, random, &at);
      }));
    }
    const double goal = records >= 1000000 ? 16.0 : 2.0;
    const double now = median(after);
    std::printf("  %-44s %8.2f ms (goal at most %.0f: %s), before %8.1f ms record by record, pass %d\n", c.name, now,
                goal, now <= goal ? "met" : "MISSED", median(before), literal_pass);
  }
  const bool tolerant_found = TolerantSearch(t.state, cases[2].entry, base).has_value();
  if (tolerant_found) {
    std::printf("  the entry that should match nothing is found by the tolerant search\n");
    ++bad;
  }

  // One record's reply changes: the next turn reads the base again and keeps its indexes.
  // Each version is written as the analysis writes it, through a work file flushed to
  // disk and renamed over the base, so that no turn pays for writing it.
  std::vector<double> changed;
  const int changes = records > 100000 ? 3 : 7;
  for (int r = 0; r < changes; ++r) {
    QByteArray bytes = bases.sorted;
    bytes[bytes.indexOf("||") + 2] = static_cast<char>('0' + r);
    replace_file(p.at(paths::base(1)), bytes);
    settle(p.at(paths::base(1)), 3000 + r);
    changed.push_back(t.turn(cases[2].entry, cases[2].mood));
  }
  const double first = median(changed);
  std::printf("  first turn after base1 changed (nothing found):  %8.2f ms, %.2f x the read (goal at most 2: %s)\n",
              first, first / read, first <= 2 * read ? "met" : "MISSED");

  // A lesson that teaches a new phrase: one record more in the middle, every later one a
  // place further on; the next turn patches the indexes of the version before.
  std::vector<double> added;
  for (int r = 0; r < changes; ++r) {
    QByteArray bytes = bases.sorted;
    const qsizetype at = bytes.indexOf("\r\n", bytes.size() / 2) + 2;
    const qsizetype bar = bytes.indexOf('|', at);
    QByteArray line = bytes.mid(at, bytes.indexOf("\r\n", at) + 2 - at);
    line.insert(bar - at, encode_cp1251(QStringLiteral(" ещё") + QString::number(r)));
    bytes.insert(at, line);
    replace_file(p.at(paths::base(1)), bytes);
    settle(p.at(paths::base(1)), 2000 + r);
    added.push_back(t.turn(cases[2].entry, cases[2].mood));
  }
  const double grown = median(added);
  std::printf("  first turn after a record was added (nothing found): %5.2f ms, %.2f x the read (goal at most 2: %s)\n",
              grown, grown / read, grown <= 2 * read ? "met" : "MISSED");
  return bad;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc > 1) return run(QString::fromLocal8Bit(argv[1]).toInt());
  int bad = 0;
  for (int records : {50000, 1000000}) bad += run(records);
  return bad == 0 ? 0 : 1;
}
