// Resident memory with a persona of 1,000,000 taught records: the bases as
// a running talven3 keeps them after a turn, an idle remark and a lesson
// with the training window open (the phrase base with every index, the
// self-use base, the training base), against the size of the persona's
// files. The persona is made by this program; a fresh run of it measures,
// so that making it counts for nothing.
//
//   bench_memory [records]
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "common/line_file.h"
#include "common/paths.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "engine/take_turn.h"
#include "initiative/remarks.h"
#include "russian_like.h"
#include "support/recording_timers.h"
#include "training/training_base.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::bench;
using talven::testing::RecordingTimers;

namespace {

void make_persona(const QString& root, int records) {
  write_run_files(root, 75, 100);
  for (int n : {2, 4, 5, 6, 7, 8}) write_lines(root, paths::base(n), {QStringLiteral("Понятно.1")});
  RussianLike make(99);
  const QByteArray training = make.training_base(records);
  write_file(paths::in(root, paths::base(0)), training);
  const DerivedBases bases = derive_bases(training);
  write_file(paths::in(root, paths::base(1)), bases.sorted);
  write_file(paths::in(root, paths::base(3)), bases.self_use);
  for (int n : {0, 1, 3}) settle(paths::in(root, paths::base(n)), 3600);
}

qint64 persona_bytes(const QString& root) {
  qint64 total = 0;
  for (const QString& dir : {root, paths::in(root, paths::kPersonDir)})
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files)) total += f.size();
  return total;
}

int measure(const QString& root) {
  const long at_start = status_kb("VmRSS:");
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  SystemRandom random;
  Problems problems;
  PersonaBases bases;
  Context ctx{state, screen, timers, random, root, &problems, nullptr, &bases};
  for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 100;
  state.match_threshold = 100;
  bases.prepare_phrases(root, &problems);  // every index, as the turns come to need them
  screen.text1 = QStringLiteral("Сегодня бабушка пекла пироги с капустой");
  OnEntryKey(ctx, kEnterKey);
  state.current_talk_chance = 100;
  IdleRemark(ctx);
  TrainingBase training(root);
  training.find_replies(QStringLiteral("101Привет"), &problems);
  const long rss = status_kb("VmRSS:");
  const long peak = status_kb("VmHWM:");
  const double files = static_cast<double>(persona_bytes(root)) / 1024.0;
  std::printf("persona files %.1f MB; at start %.1f MB resident\n", files / 1024, at_start / 1024.0);
  std::printf("resident with the bases kept  %7.1f MB, %.2f x the files (goal at most 2.5: %s)\n", rss / 1024.0,
              rss / files, rss <= 2.5 * files ? "met" : "MISSED");
  std::printf("at the most meanwhile          %7.1f MB, %.2f x the files\n", peak / 1024.0, peak / files);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() > 2 && args.at(1) == QStringLiteral("--measure")) return measure(args.at(2));
  const int records = args.size() > 1 ? args.at(1).toInt() : 1000000;
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(paths::kPersonDir);
  make_persona(dir.path(), records);
  std::printf("%d records\n", records);
  std::fflush(stdout);
  QProcess run;
  run.setProcessChannelMode(QProcess::ForwardedChannels);
  run.start(app.applicationFilePath(), {QStringLiteral("--measure"), dir.path()});
  if (!run.waitForFinished(600000)) return 1;
  return run.exitCode();
}
