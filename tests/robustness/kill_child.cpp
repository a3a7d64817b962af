// A second program on the persona directory, started by the robustness tests.
//   kill_child teach|analyse|analyse-two|settings|history DIR
//     writes one kind of file over and over until it is killed;
//   kill_child teach-as|settings-as|count-as|miss-as DIR NAME COUNT
//     makes COUNT edits of its own, alongside another copy of itself, and exits.
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>

#include "common/edit_lock.h"
#include "common/line_file.h"
#include "common/settings_file.h"
#include "emotion/history_file.h"
#include "engine/missed_lines.h"
#include "training/training_base.h"
#include "training/vocabulary_analysis.h"

using namespace talven;

namespace {

// A name whose length and letters tell which writer wrote it and which write
// it was, so a reader can tell a whole name from a mix of two.
QString marked_name(const QString& writer, int i) {
  const int length = 1 + (i * 7919) % 3000;
  return writer + QString::number(length) + QLatin1Char(':') + QString(length, writer.at(0));
}

int run_forever(const QString& mode, const QString& root) {
  for (int i = 0;; ++i) {
    if (mode == QLatin1String("teach")) {
      const QString key = QStringLiteral("101фраза %1").arg(i % 40);
      add_reply(root, key, QStringLiteral("ответ номер %1%2").arg(i).arg(i % 9), nullptr);
      if (i % 7 == 3) remove_record(root, QStringLiteral("101фраза %1").arg((i + 11) % 40), nullptr);
    } else if (mode == QLatin1String("analyse")) {
      AnalyseVocabulary(root, {}, nullptr);
    } else if (mode == QLatin1String("analyse-two")) {
      // Two training bases by turns, so that each analysis changes both derived bases.
      LineWriter base;
      for (int r = 0; r < 30; ++r)
        base.text(QStringLiteral("1%1%2фраза %3 версии %4||ответ%5")
                      .arg((r + i) % 2)
                      .arg(1 + r % 8)
                      .arg(r)
                      .arg(i % 2)
                      .arg(r % 9));
      replace_file(root + QStringLiteral("/Person/base0.tv3"), base.bytes(), nullptr);
      AnalyseVocabulary(root, {}, nullptr);
    } else if (mode == QLatin1String("settings")) {
      write_settings(root, {i % 2, QStringLiteral("Имя %1").arg(i)}, nullptr);
    } else if (mode == QLatin1String("history")) {
      History h = read_history(root, nullptr);
      h.counts[1 + i % 8] += 1;
      write_history(root, h, nullptr);
    } else {
      return 2;
    }
  }
}

// A step refused because the other copy kept the lock past the bound is
// taken again, as the person would: on a loaded machine three programs
// editing without a pause can keep one waiting that long, and the check here
// is that nothing is lost or torn, not how long a step waits.
template <typename Step>
bool done(Step step) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    Problems problems;  // each attempt's messages said afresh
    if (step(&problems)) return true;
    const QStringList messages = problems.take_new();
    const bool busy = !messages.isEmpty() && std::all_of(messages.begin(), messages.end(), [](const QString& m) {
      return m.contains(EditLock::busy_text());
    });
    if (!busy) {
      for (const QString& message : messages) std::fprintf(stderr, "%s\n", qPrintable(message));
      return false;
    }
  }
  std::fprintf(stderr, "busy for 100 attempts\n");
  return false;
}

int run_alongside(const QString& mode, const QString& root, const QString& name, int count) {
  Problems problems;
  for (int i = 0; i < count; ++i) {
    if (mode == QLatin1String("teach-as")) {
      // One phrase both programs teach, and phrases of its own.
      const QString shared_item = QStringLiteral("%1 %2%3").arg(name).arg(i).arg(1 + i % 8);
      const QString own_key = QStringLiteral("011фраза %1 %2").arg(name).arg(i);
      if (!done([&](Problems* problems) {
            return add_reply(root, QStringLiteral("101общая фраза"), shared_item, problems) == AddReplyResult::Added;
          }))
        return 3;
      if (!done([&](Problems* problems) {
            return add_reply(root, own_key, QStringLiteral("ответ2"), problems) == AddReplyResult::Added;
          }))
        return 3;
    } else if (mode == QLatin1String("settings-as")) {
      if (!done([&](Problems* problems) { return write_settings(root, {i % 2, marked_name(name, i)}, problems); }))
        return 3;
    } else if (mode == QLatin1String("count-as")) {
      DialogueState state;
      RecordPersonMood(state, root, &problems, 1 + i % 8);
    } else if (mode == QLatin1String("miss-as")) {
      // One line both programs miss, and lines of its own.
      const QDateTime at(QDate(2026, 3, 14), QTime(12, 0).addSecs(i));
      if (!done(
              [&](Problems* problems) { return record_missed(root, QStringLiteral("общая строка"), 1, at, problems); }))
        return 3;
      if (!done([&](Problems* problems) {
            return record_missed(root, QStringLiteral("строка %1 %2").arg(name).arg(i), 1, at, problems);
          }))
        return 3;
    } else {
      return 2;
    }
  }
  for (const QString& message : problems.take_new()) std::fprintf(stderr, "%s\n", qPrintable(message));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3) {
    std::puts("ready");
    std::fflush(stdout);
    return run_forever(args.at(1), args.at(2));
  }
  if (args.size() == 5) return run_alongside(args.at(1), args.at(2), args.at(3), args.at(4).toInt());
  return 2;
}
