// The topic step on the bundled persona's topics: a turn whose line no
// taught phrase fits, on a generated base of 50,000 records kept in memory,
// with the topics on and off, for a line that names a topic and one that
// names none, at threshold 100 (every pass runs). Goal: the step adds at
// most 1 ms to such a turn.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "common/file_store.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "engine/answer_trace.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "engine/take_turn.h"
#include "russian_like.h"
#include "support/recording_timers.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::bench;
using talven::testing::RecordingTimers;

namespace {

constexpr int kRecords = 50000;
constexpr int kRuns = 31;

double turn_ms(const QString& root, PersonaBases& bases, const QString& line, FoundBy* found = nullptr) {
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  SystemRandom random;
  Problems problems;
  AnswerTrace trace;
  Context ctx{state, screen, timers, random, root, &problems, &trace, &bases};
  for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 100;
  state.match_threshold = 100;  // every gate open, and only a whole phrase fits
  screen.text1 = line;
  const double took = ms([&] { OnSmiley(ctx, 1); });
  if (found) *found = trace.found_by;
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString root = dir.path();
  RussianLike make(20261222u);
  const DerivedBases derived = derive_bases(make.training_base(kRecords));
  write_run_files(root, 100, 75);
  write_lines(root, paths::base(6), {QStringLiteral("Понятно.1")});
  write_file(paths::in(root, paths::base(1)), derived.sorted);
  write_file(paths::in(root, paths::base(3)), derived.self_use);
  settle(paths::in(root, paths::base(1)), 3600);
  QFile topics(QStringLiteral(TALVEN_SOURCE_DIR "/persona/Person/topics.tv3"));
  if (!topics.open(QIODevice::ReadOnly)) {
    std::printf("no bundled topics\n");
    return 1;
  }
  write_file(paths::in(root, paths::kTopics), topics.readAll());
  settle(paths::in(root, paths::kTopics), 3600);

  PersonaBases bases;
  turn_ms(root, bases, QStringLiteral("первый"));  // the base read and its indexes made
  std::printf("== topic step, %d records, bundled topics\n", kRecords);
  int missed = 0;
  for (const auto& [name, line] : {std::pair{"names a topic", QStringLiteral("вчера ездили на дачу к бабушке")},
                                   std::pair{"names none", QStringLiteral("просто сидели и болтали ни о чём")}}) {
    double med[2];
    FoundBy found[2];
    for (int on = 0; on <= 1; ++on) {
      write_options(root, Options{true, on == 1}, nullptr);
      std::vector<double> runs;
      for (int r = 0; r < kRuns; ++r) runs.push_back(turn_ms(root, bases, line, &found[on]));
      med[on] = median(runs);
    }
    if (found[0] != FoundBy::Stock ||
        found[1] != (line.contains(QStringLiteral("дачу")) ? FoundBy::Topic : FoundBy::Stock)) {
      std::printf("  a line that %s was not answered as it should be (%d, %d)\n", name, static_cast<int>(found[0]),
                  static_cast<int>(found[1]));
      ++missed;
    }
    const double added = med[1] - med[0];
    std::printf("  a line that %-14s topics off %6.2f ms, on %6.2f ms: the step adds %5.2f ms (goal at most 1: %s)\n",
                name, med[0], med[1], added, added <= 1.0 ? "met" : "MISSED");
    missed += added <= 1.0 ? 0 : 1;
  }
  return missed;
}
