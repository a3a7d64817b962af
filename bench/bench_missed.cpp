// The list of what the persona missed at its fullest, 1,000 lines, over the
// bundled persona (some 10,000 taught phrases): recording one more miss (read,
// change, replace under the lock), and opening the list, which asks for every
// line whether a taught phrase answers it now, with every gate open and then
// the tolerant search.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "common/paths.h"
#include "engine/missed_lines.h"
#include "engine/taught_check.h"

using namespace talven;

namespace {

constexpr int kRuns = 5;

bool copy_persona(const QString& to) {
  const QString from = QStringLiteral(TALVEN_SOURCE_DIR "/persona");
  QDir().mkpath(to + QStringLiteral("/Person"));
  for (const QString& file : QDir(from + QStringLiteral("/Person")).entryList(QDir::Files))
    if (!QFile::copy(from + QStringLiteral("/Person/") + file, to + QStringLiteral("/Person/") + file)) return false;
  return QFile::copy(from + QStringLiteral("/talven3.cfg"), to + QStringLiteral("/talven3.cfg"));
}

// Lines of the kind people type, none of them taught: words of the base in new company.
QList<MissedLine> full_list() {
  const QStringList words = {QStringLiteral("скажи"),  QStringLiteral("зачем"),   QStringLiteral("ночью"),
                             QStringLiteral("кошка"),  QStringLiteral("шумит"),   QStringLiteral("опять"),
                             QStringLiteral("дождик"), QStringLiteral("трамвай"), QStringLiteral("синий"),
                             QStringLiteral("мой"),    QStringLiteral("сосед"),   QStringLiteral("поёт")};
  QList<MissedLine> lines;
  const QDateTime start(QDate(2026, 3, 14), QTime(12, 0));
  for (int i = 0; i < kMissedLimit; ++i) {
    QStringList picked;
    for (int w = 0; w < 4; ++w) picked << words.at((i * 7 + w * 5 + i / 12) % words.size());
    lines.append({picked.join(u' ') + QStringLiteral(" %1").arg(i), 1 + i % 5, start.addSecs(i), 1});
  }
  return lines;
}

double best_ms(const std::function<void()>& work) {
  double best = 1e18;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer t;
    t.start();
    work();
    best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!dir.isValid() || !copy_persona(dir.path())) {
    std::fprintf(stderr, "cannot copy the bundled persona\n");
    return 1;
  }
  const QString root = dir.path();
  const QList<MissedLine> list = full_list();
  QFile file(paths::in(root, paths::kMissed));
  if (!file.open(QIODevice::WriteOnly) || file.write(missed_lines_bytes(list)) < 0) return 1;
  file.close();

  const QDateTime later(QDate(2026, 3, 15), QTime(9, 0));
  int n = 0;
  const double record =
      best_ms([&] { record_missed(root, QStringLiteral("ещё одна строка %1").arg(n++), 1, later, nullptr); });
  const double read = best_ms([&] { read_missed_lines(root, nullptr); });
  int answered = 0;
  const double check = best_ms([&] {
    TaughtCheck taught(TaughtCheck::read(root, nullptr));
    answered = 0;
    for (const MissedLine& m : read_missed_lines(root, nullptr)) answered += taught.answers(m.text, m.mood) ? 1 : 0;
  });
  std::printf("read a list of %lld lines: %.2f ms\n", static_cast<long long>(kMissedLimit), read);
  std::printf("record one miss in a list of %lld lines: %.2f ms\n", static_cast<long long>(kMissedLimit), record);
  std::printf("open the list: %lld lines checked against 2918 taught phrases: %.1f ms (%d answered)\n",
              static_cast<long long>(kMissedLimit), check, answered);
  return 0;
}
