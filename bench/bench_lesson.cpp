// A lesson on a training base of 1,000,000 records, as school gives it: the
// look-up of a phrase's replies with the base kept in memory and with it read
// for the look-up, the rewrite of the base after a taught reply, and a whole
// lesson (phrase, then reply) run by the training window's workflow on a
// thread of its own while this thread's 10 ms timer goes on.
//
//   bench_lesson [records]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "common/background_job.h"
#include "common/paths.h"
#include "russian_like.h"
#include "training/teaching_workflow.h"
#include "training/training_base.h"

using namespace talven;
using namespace talven::bench;

namespace {}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
  QTemporaryDir dir;
  const QString root = dir.path();
  const QString base0 = paths::in(root, paths::base(0));
  RussianLike make(5);
  write_file(base0, make.training_base(records));
  settle(base0, 3600);
  const QString key = QStringLiteral("101Как дела?");
  std::printf("training base of %d records, %.1f MB\n", records, QFileInfo(base0).size() / 1e6);

  TrainingBase kept(root);
  kept.find_replies(key, nullptr);
  std::vector<double> kept_ms, read_ms;
  for (int r = 0; r < 7; ++r) {
    kept_ms.push_back(ms([&] { kept.find_replies(key, nullptr); }));
    read_ms.push_back(ms([&] { find_replies(root, key, nullptr); }));
  }
  std::printf("  look-up of a phrase's replies, base kept      %8.2f ms\n", median(kept_ms));
  std::printf("  look-up of a phrase's replies, base read      %8.2f ms\n", median(read_ms));
  std::printf("  a taught reply: the base rewritten            %8.2f ms\n",
              ms([&] { kept.add_reply(key, QStringLiteral("Хорошо2"), nullptr); }));

  // The workflow on a thread of its own, as the training window runs it.
  TeachingWorkflow workflow(TrainingProgram::School, root);
  BackgroundJob job;
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  bool done = false;
  clock.start();
  timer.start(10);
  job.start(
      [&] {
        workflow.set_phrase_box(QStringLiteral("Как ты?"));
        workflow.AcceptPhrase();
        workflow.set_reply_box(QStringLiteral("Отлично"));
        workflow.AcceptReply();
      },
      [&] { done = true; });
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const bool saved = workflow.screen().edit == BaseEdit::Saved;
  std::printf(
      "  a whole lesson off the window's thread        %8.2f ms, the window's longest wait %lld ms (goal at "
      "most 50: %s)%s\n",
      static_cast<double>(clock.elapsed()), static_cast<long long>(longest), longest <= 50 ? "met" : "MISSED",
      saved ? "" : ", NOT SAVED");
  return saved ? 0 : 1;
}
