// Times the vocabulary analysis on generated bases, in place and on a thread
// of its own (AnalysisJob) while this thread's event loop keeps a 10 ms timer
// going, and the step-by-step procedure beside it on 5,000 records.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/paths.h"
#include "training/analysis_job.h"
#include "training/base_generator.h"
#include "training/literal_analysis.h"
#include "training/vocabulary_analysis.h"

using namespace talven;

namespace {

// A throw-away root directory whose base 0 holds the given training bytes. The analysis reads and
// writes under root(), and bytes() then fetches a base to compare. The directory goes with the
// object, so results must be read while it lives.
struct Persona {
  QTemporaryDir dir;
  explicit Persona(const QByteArray& training) {
    // Opening a QFile for writing creates the file but no directories, so the path has to exist
    // first. The file is closed, and its buffer flushed, when the constructor ends, before any
    // analysis can look at it.
    QDir(dir.path()).mkpath(paths::kPersonDir);
    QFile file(paths::in(dir.path(), paths::base(0)));
    file.open(QIODevice::WriteOnly);
    file.write(training);
  }
  QString root() const { return dir.path(); }
  QByteArray bytes(int base) const {
    QFile file(paths::in(dir.path(), paths::base(base)));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
  }
};

// Wall-clock time of a single call, converted from nanoseconds: 2,500,000,000 ns gives 2.5.
template <typename F>
double seconds(F&& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The median of a few runs.
template <typename F>
double typical_seconds(int runs, F&& work) {
  // Sorting puts the median at index runs / 2: the second of 3 times, the third of 5. With an even
  // count it is the upper of the middle two. At least one run is needed, or there is no element to
  // return.
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(seconds(work));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

// The analysis of a million records on a thread of its own, with the
// longest wait of this thread's 10 ms timer meanwhile.
bool off_the_thread(const QByteArray& training, const QByteArray& sorted, const QByteArray& self_use) {
  Persona persona(training);
  AnalysisJob job;
  QElapsedTimer clock;
  // Both start at 0, the moment the clock starts, so the first gap also covers the time spent in
  // job.start(). Ticks at 10, 20 and 65 ms leave a longest wait of 45.
  qint64 last = 0, longest = 0;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
    ++ticks;
  });
  bool ended = false;
  QObject::connect(&job, &AnalysisJob::finished, [&] { ended = true; });
  clock.start();
  // The ticks also wake the waiting loop below, so the flag is looked at again even when no other
  // event arrives.
  timer.start(10);
  job.start(persona.root());
  while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const double took = clock.elapsed() / 1e3;
  // Compared only after the job has finished, against the bases the in-place analysis wrote from
  // the same training bytes.
  const bool same = persona.bytes(1) == sorted && persona.bytes(3) == self_use;
  std::printf(
      "1000000 records on a thread of its own: %.2f s, %d ticks of a 10 ms timer meanwhile, the longest "
      "wait %lld ms (goal at most 50: %s), same bytes: %s\n",
      took, ticks, static_cast<long long>(longest), longest <= 50 ? "met" : "MISSED", same ? "yes" : "NO");
  // A missed timer goal is only printed; differing bytes are what count as failure.
  return same;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  {
    const QByteArray training = testing::realistic_training_base(1000000, 41);
    Persona persona(training);
    // Besides the timing, these runs leave bases 1 and 3 in the persona, which the threaded run
    // below takes as its expected result. The order therefore matters.
    const double in_place = typical_seconds(3, [&] { AnalyseVocabulary(persona.root(), {}, nullptr); });
    std::printf(
        "fast analysis, 1000000 records (%.1f MB), in place with the files: %.2f s (goal: no slower than "
        "before, about 1.2 s)\n",
        training.size() / 1e6, in_place);
    if (!off_the_thread(training, persona.bytes(1), persona.bytes(3))) return 1;
  }
  for (const int records : {10000, 100000}) {
    const QByteArray training = testing::realistic_training_base(records, 42);
    Persona persona(training);
    const double on_files = typical_seconds(5, [&] { AnalyseVocabulary(persona.root(), {}, nullptr); });
    // The same derivation without a persona directory, so the gap between the two figures shows
    // what the files cost.
    const double in_memory = typical_seconds(5, [&] { derive_bases(training); });
    std::printf("fast analysis, %6d records (%.1f MB): %8.2f ms with the files, %8.2f ms in memory\n", records,
                training.size() / 1e6, on_files * 1e3, in_memory * 1e3);
  }

  const QByteArray training = testing::realistic_training_base(5000, 43);
  // Two personas with equal training bytes, so that neither procedure overwrites the other's bases
  // before they are compared.
  Persona literal(training);
  Persona fast(training);
  // Timed once, while the fast analysis gets the median of five runs.
  const double literal_files = seconds([&] { testing::literal_analysis_on_files(literal.root()); });
  const double fast_files = typical_seconds(5, [&] { AnalyseVocabulary(fast.root(), {}, nullptr); });
  const bool same = literal.bytes(1) == fast.bytes(1) && literal.bytes(3) == fast.bytes(3);
  std::printf("5000 records, with the files: literal %.2f s, fast %.2f ms, literal/fast = %.0f (same bytes: %s)\n",
              literal_files, fast_files * 1e3, literal_files / fast_files, same ? "yes" : "NO");

  double literal_memory = 0;
  testing::LiteralBases expected;
  literal_memory = seconds([&] { expected = testing::literal_analysis(training); });
  DerivedBases got;
  const double fast_memory = typical_seconds(5, [&] { got = derive_bases(training); });
  std::printf("5000 records, in memory:      literal %.2f s, fast %.2f ms, literal/fast = %.0f (same bytes: %s)\n",
              literal_memory, fast_memory * 1e3, literal_memory / fast_memory,
              got.sorted == expected.sorted && got.self_use == expected.self_use ? "yes" : "NO");
  // The exit code follows the comparison of the files; the in-memory comparison is only printed.
  return same ? 0 : 1;
}
