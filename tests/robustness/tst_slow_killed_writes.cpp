// Kills a writer at many moments during each kind of file replacement and
// checks that the file is always whole: the old content or the new, never a
// torn mix, and nothing taught before the writer started is lost.
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <csignal>

#include "common/line_file.h"
#include "support/temp_persona.h"
#include "training/phrase_record.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using talven::testing::TempPersona;
using talven::testing::whole_lines;

namespace {

constexpr int kKillsPerKind = 260;

QStringList taught_before() {
  QStringList lines;
  for (int i = 0; i < 300; ++i)
    lines << QStringLiteral("1%1%2выученная фраза %3||ответ %3 первый2|ответ %3 второй%4")
                 .arg(i % 2)
                 .arg(1 + i % 8)
                 .arg(i)
                 .arg(i % 9);
  lines << QString() << QStringLiteral("x");  // a blank and a short line pass through edits
  return lines;
}

// Starts the writer, lets it run for a random moment and kills it. Counts the
// kills that caught a replacement under way, between opening the work file
// and renaming it: the work file is then left behind.
void run_and_kill(const QString& mode, const TempPersona& dir, const QString& work_file, QRandomGenerator& random,
                  int* mid_write) {
  dir.remove(work_file);
  QProcess child;
  child.start(QStringLiteral(KILL_CHILD), {mode, dir.root()});
  QVERIFY(child.waitForStarted());
  QVERIFY(child.waitForReadyRead(10000));
  QThread::usleep(random.bounded(200, 15000));
  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  QVERIFY(child.waitForFinished(10000));
  if (dir.exists(work_file)) ++*mid_write;
}

// Enough kills must land inside a write for the test to show anything.
void check_mid_write(const char* kind, int mid_write) {
  qInfo("%s: %d of %d kills inside a replacement", kind, mid_write, kKillsPerKind);
  QVERIFY(mid_write >= kKillsPerKind / 20);
}

}  // namespace

class KilledWritesTest : public QObject {
  Q_OBJECT

 private slots:
  void training_base_edits_keep_every_taught_record() {
    TempPersona dir;
    const QStringList before = taught_before();
    dir.write_lines("Person/base0.tv3", before);
    QRandomGenerator random(7);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("teach"), dir, "Person/base0.tmp", random, &mid_write);
      const QByteArray bytes = dir.bytes("Person/base0.tv3");
      QVERIFY2(whole_lines(bytes), qPrintable(QStringLiteral("torn base after kill %1").arg(kill)));
      const QStringList lines = dir.lines("Person/base0.tv3");
      QVERIFY(lines.size() >= before.size());
      for (int i = 0; i < before.size(); ++i) QCOMPARE(lines.at(i), before.at(i));
      for (int i = before.size(); i < lines.size(); ++i) QVERIFY(split_record(lines.at(i)).has_value());
    }
    check_mid_write("training base", mid_write);
  }

  void analysis_leaves_whole_derived_bases() {
    TempPersona dir;
    dir.write_lines("Person/base0.tv3", taught_before());
    QVERIFY(AnalyseVocabulary(dir.root(), {}, nullptr).ok);
    const QByteArray sorted = dir.bytes("Person/base1.tv3");
    const QByteArray self_use = dir.bytes("Person/base3.tv3");
    QRandomGenerator random(11);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("analyse"), dir, "Person/base1.tmp", random, &mid_write);
      QCOMPARE(dir.bytes("Person/base1.tv3"), sorted);
      QCOMPARE(dir.bytes("Person/base3.tv3"), self_use);
      QCOMPARE(dir.lines("Person/base0.tv3"), taught_before());
    }
    check_mid_write("analysis", mid_write);
  }

  void settings_are_always_two_whole_lines() {
    TempPersona dir;
    dir.write_lines("talven3.cfg", {" 0 ", "Имя"});
    QRandomGenerator random(13);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("settings"), dir, "talven3.tmp", random, &mid_write);
      const QStringList lines = dir.lines("talven3.cfg");
      QCOMPARE(lines.size(), 2);
      QVERIFY(lines.at(0) == QLatin1String(" 0 ") || lines.at(0) == QLatin1String(" 1 "));
      QVERIFY(lines.at(1).startsWith(QStringLiteral("Имя")));
    }
    check_mid_write("settings", mid_write);
  }

  void history_is_always_sixteen_numbers() {
    TempPersona dir;
    dir.write_numbers("Person/hist.tv3", {4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    QRandomGenerator random(17);
    qint64 last_sum = 32;
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("history"), dir, "Person/hist.tmp", random, &mid_write);
      const QStringList lines = dir.lines("Person/hist.tv3");
      QCOMPARE(lines.size(), 16);
      qint64 sum = 0;
      for (int i = 0; i < 8; ++i) {
        LineReader reader(lines.at(i));
        bool ok = false;
        sum += reader.read_number_item(&ok);
        QVERIFY(ok);
      }
      QVERIFY(sum >= last_sum);  // counts only grow: no update was lost to a torn write
      last_sum = sum;
    }
    check_mid_write("history", mid_write);
  }
};

QTEST_GUILESS_MAIN(KilledWritesTest)
#include "tst_slow_killed_writes.moc"
