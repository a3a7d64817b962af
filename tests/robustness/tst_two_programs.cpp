// talven3 and school on one persona at once: two programs teach, count and
// save settings side by side while a third reads. No file is ever seen torn
// and no edit of one program is lost to the other, nor a miss either records.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "common/line_file.h"
#include "common/paths.h"
#include "emotion/history_file.h"
#include "engine/missed_lines.h"
#include "support/temp_persona.h"
#include "training/phrase_record.h"
#include "training/training_base.h"

using namespace talven;
using talven::testing::TempPersona;
using talven::testing::whole_lines;

namespace {

// Edits per writer. Two writers run at once, so the totals below are built on 2 * 120 = 240.
constexpr int kEdits = 120;

// The persona directory goes in after the mode, so {"teach-as", "A", "120"} is run as teach-as,
// directory, A, 120. The list must therefore hold at least the mode.
std::unique_ptr<QProcess> start(const TempPersona& dir, const QStringList& args) {
  auto child = std::make_unique<QProcess>();
  child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList all = args;
  all.insert(1, dir.root());
  child->start(QStringLiteral(KILL_CHILD), all);
  if (!child->waitForStarted()) qFatal("cannot start %s", KILL_CHILD);
  return child;
}

// QProcess learns of an exit only while it waits.
bool running(const std::vector<std::unique_ptr<QProcess>>& children) {
  bool any = false;
  for (const auto& child : children) {
    // Each child is polled before the results are combined, so one that still runs does not keep
    // the others' exits from being noticed.
    child->waitForFinished(0);
    any = any || child->state() != QProcess::NotRunning;
  }
  return any;
}

void finish(std::vector<std::unique_ptr<QProcess>>& children) {
  for (auto& child : children) {
    // waitForFinished returns false for a process that has already ended, so it is called only for
    // those still running.
    if (child->state() != QProcess::NotRunning) QVERIFY(child->waitForFinished(120000));
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 0);
  }
}

}  // namespace

// Four tests start two writers, look at the files while either runs, then call finish and check
// the end state. The test of the derived bases reads for a fixed time beside a single writer
// instead.
class TwoProgramsTest : public QObject {
  Q_OBJECT

 private slots:
  void teaching_at_once_loses_nothing() {
    TempPersona dir;
    // The blank line and the "x" are not phrase records; edits must carry them through unchanged
    // and in their places.
    const QStringList before = {QStringLiteral("101привет||Привет!2"), QString(), QStringLiteral("x"),
                                QStringLiteral("011как дела?||Хорошо1|Плохо8")};
    dir.write_lines("Person/base0.tv3", before);
    std::vector<std::unique_ptr<QProcess>> children;
    children.push_back(start(dir, {"teach-as", "A", QString::number(kEdits)}));
    children.push_back(start(dir, {"teach-as", "B", QString::number(kEdits)}));
    // Kept out of the children, because it is ended by a kill and would fail the exit checks in
    // finish.
    auto analysis = start(dir, {"analyse"});
    int looks = 0;
    while (running(children)) {
      for (const char* file : {"Person/base0.tv3", "Person/base1.tv3", "Person/base3.tv3"}) {
        const QByteArray bytes = dir.bytes(file);
        // A replacement may land between this read and the next, so bytes and lines are judged
        // separately and never against each other.
        QVERIFY2(whole_lines(bytes), file);
        for (const QString& line : dir.lines(file))
          QVERIFY2(before.contains(line) || split_record(line), qPrintable(line));
      }
      ++looks;
    }
    analysis->kill();
    analysis->waitForFinished();
    finish(children);
    // Without one look during the writing, the checks in the loop would have shown nothing.
    QVERIFY(looks > 0);

    const QStringList lines = dir.lines("Person/base0.tv3");
    for (int i = 0; i < before.size(); ++i) QCOMPARE(lines.at(i), before.at(i));
    // Both writers add replies to this one phrase, so an edit based on a stale copy of the base
    // would show as missing replies.
    const std::optional<QStringList> shared = find_replies(dir.root(), QStringLiteral("101общая фраза"), nullptr);
    QVERIFY(shared);
    QCOMPARE(shared->size(), 2 * kEdits);
    for (const QString name : {"A", "B"}) {
      for (int i = 0; i < kEdits; ++i) {
        // The closing digit runs from 1 to 8 and starts over: edit 0 gives "A 01", edit 7 "A 78",
        // edit 8 "A 81".
        QVERIFY(shared->contains(QStringLiteral("%1 %2%3").arg(name).arg(i).arg(1 + i % 8)));
        QVERIFY(find_replies(dir.root(), QStringLiteral("011фраза %1 %2").arg(name).arg(i), nullptr));
      }
    }
    // The 4 old lines, 1 record for the shared phrase and 240 for the writers' own phrases make
    // 245. More would mean a phrase recorded twice.
    QCOMPARE(lines.size(), before.size() + 1 + 2 * kEdits);
  }

  // Under the lock held shared, the sorted and the self-use base are of one analysis.
  void derived_bases_are_read_as_one_version() {
    TempPersona dir;
    auto analysis = start(dir, {"analyse-two"});
    QElapsedTimer running;
    running.start();
    int looks = 0;
    while (running.elapsed() < 1500) {
      QStringList sorted;
      QStringList self_use;
      {
        // One lock covers both reads; without it an analysis could replace the bases between them.
        // The block releases it before the comparison, so checking does not hold the writer up.
        const EditLock lock(dir.path("Person/base1.tv3"), EditLock::Mode::Shared);
        sorted = dir.lines("Person/base1.tv3");
        self_use = dir.lines("Person/base3.tv3");
      }
      // Nothing has been analysed yet, so this pass does not count as a look.
      if (sorted.isEmpty()) continue;
      QStringList expected = sorted;
      // The self-use base is the sorted one cut down to records with 1 as their second character,
      // in the same order: "011..." stays, "101..." goes.
      expected.removeIf([](const QString& line) { return line.at(1) != u'1'; });
      QCOMPARE(self_use, expected);
      ++looks;
    }
    analysis->kill();
    analysis->waitForFinished();
    QVERIFY(looks > 0);
  }

  void settings_written_at_once_are_never_mixed() {
    TempPersona dir;
    dir.write_lines("talven3.cfg", {" 0 ", "A1:A"});
    std::vector<std::unique_ptr<QProcess>> children;
    children.push_back(start(dir, {"settings-as", "A", QString::number(4 * kEdits)}));
    children.push_back(start(dir, {"settings-as", "B", QString::number(4 * kEdits)}));
    // The name carries its own check: a letter, a number and that letter repeated as often.
    // "A3:AAB" fails the pattern, and "A3:AA" passes it but fails the count below.
    static const QRegularExpression name(QStringLiteral("^([AB])(\\d+):(\\1+)$"));
    while (running(children)) {
      const QByteArray bytes = dir.bytes("talven3.cfg");
      QVERIFY2(whole_lines(bytes), bytes.left(80).constData());
      const QStringList lines = dir.lines("talven3.cfg");
      QCOMPARE(lines.size(), 2);
      QVERIFY(lines.at(0) == QLatin1String(" 0 ") || lines.at(0) == QLatin1String(" 1 "));
      const QRegularExpressionMatch m = name.match(lines.at(1));
      QVERIFY2(m.hasMatch(), qPrintable(lines.at(1).left(80)));
      QCOMPARE(m.captured(3).size(), m.captured(2).toInt());
    }
    finish(children);
    QVERIFY(!dir.exists("talven3.tmp"));
  }

  void history_counted_at_once_loses_no_count() {
    TempPersona dir;
    dir.write_numbers("Person/hist.tv3", {4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    std::vector<std::unique_ptr<QProcess>> children;
    children.push_back(start(dir, {"count-as", "A", QString::number(kEdits)}));
    children.push_back(start(dir, {"count-as", "B", QString::number(kEdits)}));
    while (running(children)) {
      QVERIFY(whole_lines(dir.bytes("Person/hist.tv3")));
      QCOMPARE(dir.lines("Person/hist.tv3").size(), 16);
    }
    finish(children);
    Problems problems;
    // The eight fours make 32, and 240 counts bring it to 272. Had both programs read the same
    // numbers and each added one, the sum would fall short.
    QCOMPARE(read_history(dir.root(), &problems).sum(), 32 + 2 * kEdits);
    QVERIFY(problems.all().isEmpty());
  }

  void misses_recorded_at_once_lose_no_count() {
    TempPersona dir;
    std::vector<std::unique_ptr<QProcess>> children;
    children.push_back(start(dir, {"miss-as", "A", QString::number(kEdits)}));
    children.push_back(start(dir, {"miss-as", "B", QString::number(kEdits)}));
    while (running(children)) QVERIFY(whole_lines(dir.bytes(paths::kMissed)));
    finish(children);
    Problems problems;
    const QList<MissedLine> lines = read_missed_lines(dir.root(), &problems);
    QVERIFY(problems.all().isEmpty());
    // The line both record is stored once with a count of 240, and each writer's own 120 lines
    // stand once each: 1 + 240 = 241.
    QCOMPARE(lines.size(), 1 + 2 * kEdits);
    QCOMPARE(lines.first().text, QStringLiteral("общая строка"));
    QCOMPARE(lines.first().count, 2 * kEdits);
    for (int i = 1; i < lines.size(); ++i) QCOMPARE(lines.at(i).count, 1);
  }
};

QTEST_GUILESS_MAIN(TwoProgramsTest)
#include "tst_two_programs.moc"
