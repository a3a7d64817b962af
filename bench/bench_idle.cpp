// An idle remark with 150,000 lines in the self-use base Person/base3.tv3,
// the persona always willing to talk: with the base kept in memory per
// version of its file, and beside it, in the same run, with the base read
// for every remark as before.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "common/line_file.h"
#include "common/paths.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "initiative/remarks.h"
#include "russian_like.h"
#include "support/recording_timers.h"

using namespace talven;
using namespace talven::bench;
using talven::testing::RecordingTimers;

namespace {

constexpr int kLines = 150000;
constexpr int kRuns = 25;

double remarks(const QString& root, bool kept) {
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  SystemRandom random;
  Problems problems;
  PersonaBases bases;
  Context ctx{state, screen, timers, random, root, &problems, nullptr, kept ? &bases : nullptr};
  for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 100;
  state.mood_chances[1] = 0;  // never the farewell
  state.current_talk_chance = 100;
  IdleRemark(ctx);  // the first reads the base
  std::vector<double> ms;
  for (int r = 0; r < kRuns; ++r) {
    state.transcript_lines = {};
    QElapsedTimer t;
    t.start();
    IdleRemark(ctx);
    ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return median(ms);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString root = dir.path();
  write_run_files(root, 75, 100);
  write_lines(root, paths::base(4), {QStringLiteral("Слушай,")});
  write_lines(root, paths::base(5), {QStringLiteral("а?")});
  write_lines(root, paths::base(7), {QStringLiteral("Пока!1")});
  RussianLike make(150);
  QString text;
  for (int i = 0; i < kLines; ++i) {
    QString record = make.record();
    record[1] = u'1';  // may be said on its own
    text += record + QStringLiteral("\r\n");
  }
  const QByteArray base3 = encode_cp1251(text);
  write_file(paths::in(root, paths::base(3)), base3);
  settle(paths::in(root, paths::base(3)), 3600);

  const double kept = remarks(root, true);
  const double read = remarks(root, false);
  std::printf("idle remark, %d self-use lines (%.1f MB), median of %d:\n", kLines, base3.size() / 1e6, kRuns);
  std::printf("  base kept in memory      %7.3f ms (goal at most 5: %s)\n", kept, kept <= 5 ? "met" : "MISSED");
  std::printf("  base read every remark   %7.3f ms (as before)\n", read);
  return 0;
}
