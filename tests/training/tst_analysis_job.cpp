// The analysis on a thread of its own: the starting thread's event loop goes
// on while it runs, progress comes, and the end brings the bytes the analysis
// gives in place and its messages.
#include <QDir>
#include <QTest>
#include <QTimer>

#include "common/paths.h"
#include "support/temp_persona.h"
#include "training/analysis_job.h"
#include "training/base_generator.h"

using namespace talven;
using namespace talven::testing;

class AnalysisJobTest : public QObject {
  Q_OBJECT

 private slots:
  void runs_beside_the_event_loop_and_writes_the_same_bytes() {
    TempPersona persona;
    const QByteArray training = realistic_training_base(100000, 9);
    persona.write_bytes(paths::base(0), training);
    AnalysisJob job;
    int ticks = 0;
    qsizetype last_pass = 0, lines = 0;
    bool ended = false, ok = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += job.running() ? 1 : 0; });
    QObject::connect(&job, &AnalysisJob::progress, [&](qsizetype pass, qsizetype n) {
      QVERIFY(pass >= last_pass);
      last_pass = pass;
      lines = n;
    });
    QObject::connect(&job, &AnalysisJob::finished, [&](const AnalysisResult& result, const QStringList& messages) {
      ended = true;
      ok = result.ok && result.line_count == 100000 && messages.isEmpty();
    });
    timer.start(5);
    QVERIFY(job.start(persona.root()));
    QVERIFY(!job.start(persona.root()));  // one at a time
    QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
    QVERIFY(ok);
    QVERIFY(ticks > 0);
    QCOMPARE(lines, qsizetype{100000});
    const DerivedBases expected = derive_bases(training);
    QCOMPARE(persona.bytes(paths::base(1)), expected.sorted);
    QCOMPARE(persona.bytes(paths::base(3)), expected.self_use);
  }

  void an_unreadable_base_ends_with_its_message() {
    TempPersona persona;
    QDir(persona.root()).mkpath(paths::base(0));  // a folder where the file belongs
    AnalysisJob job;
    QStringList said;
    bool failed = false;
    QObject::connect(&job, &AnalysisJob::finished, [&](const AnalysisResult& result, const QStringList& messages) {
      failed = !result.ok;
      said = messages;
    });
    QVERIFY(job.start(persona.root()));
    QVERIFY(job.wait(30000));
    QVERIFY(failed);
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().contains(paths::base(0)));
  }
};

QTEST_GUILESS_MAIN(AnalysisJobTest)
#include "tst_analysis_job.moc"
