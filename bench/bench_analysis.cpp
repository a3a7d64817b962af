// Times the vocabulary analysis on generated bases, and the step-by-step
// procedure beside it on 5,000 records.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/paths.h"
#include "training/base_generator.h"
#include "training/literal_analysis.h"
#include "training/vocabulary_analysis.h"

using namespace talven;

namespace {

struct Persona {
  QTemporaryDir dir;
  explicit Persona(const QByteArray& training) {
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
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(seconds(work));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  for (const int records : {10000, 100000}) {
    const QByteArray training = testing::realistic_training_base(records, 42);
    Persona persona(training);
    const double on_files = typical_seconds(5, [&] { AnalyseVocabulary(persona.root(), {}, nullptr); });
    const double in_memory = typical_seconds(5, [&] { derive_bases(training); });
    std::printf("fast analysis, %6d records (%.1f MB): %8.2f ms with the files, %8.2f ms in memory\n", records,
                training.size() / 1e6, on_files * 1e3, in_memory * 1e3);
  }

  const QByteArray training = testing::realistic_training_base(5000, 43);
  Persona literal(training);
  Persona fast(training);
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
  return same ? 0 : 1;
}
