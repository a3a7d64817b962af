/*
 * Runs the vocabulary analysis on small temporary personas and checks the sorted base and the
 * self-use base it derives from the training base. Fixed examples state the expected records
 * outright. Generated bases are instead run through a literal procedure as well, and both the
 * output bytes and the sequence of reported passes must agree. The tests on files go through
 * AnalyseVocabulary, while the random ones call derive_bases in memory. The last test blocks one
 * of the output files and expects the earlier bases to survive.
 */
#include <QDir>
#include <QTest>
#include <random>

#include "base_generator.h"
#include "common/paths.h"
#include "literal_analysis.h"
#include "support/temp_persona.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Base 0 is the training base the analysis reads, base 1 receives the sorted records and base 3
// the self-use ones.
const QString kBase0 = paths::base(0);
const QString kBase1 = paths::base(1);
const QString kBase3 = paths::base(3);

// Collects the pass numbers in the order the progress callback reports them, so a test can compare
// the whole sequence. The outcome goes through result, which must not be null; problems may be
// left out.
QList<qsizetype> passes_of_analysis(const QString& root, AnalysisResult* result, Problems* problems = nullptr) {
  QList<qsizetype> passes;
  *result = AnalyseVocabulary(
      root,
      [&passes](qsizetype pass, qsizetype line_count) {
        passes.append(pass);
        // A failed QVERIFY returns from this lambda only, so the analysis runs on and the test is
        // marked as failed. With five lines the highest pass allowed is 6.
        QVERIFY(pass <= line_count + 1);
      },
      problems);
  return passes;
}

QList<qsizetype> one_to(qsizetype last) {
  QList<qsizetype> out;
  for (qsizetype i = 1; i <= last; ++i) out.append(i);
  return out;
}

}  // namespace

class VocabularyAnalysisTest : public QObject {
  Q_OBJECT

 private slots:
  void sorts_the_worked_example();
  void orders_data();
  void orders();
  void handles_an_empty_or_missing_base();
  void matches_the_literal_procedure_on_files_data();
  void matches_the_literal_procedure_on_files();
  void matches_the_literal_procedure_on_random_bases();
  void keeps_the_derived_bases_when_a_write_fails();
};

void VocabularyAnalysisTest::sorts_the_worked_example() {
  TempPersona persona;
  // Each record starts with three flag characters, then the phrase, a double bar and the replies.
  // Of these five, the ones with 1 as the second flag (011, 111 and 016) are expected again in
  // base 3.
  persona.write_lines(
      kBase0, {QStringLiteral("101привет||а1"), QStringLiteral("011как дела?||б2"), QStringLiteral("111привет||в3"),
               QStringLiteral("001привет||г4"), QStringLiteral("016кто такой ты?||д5")});
  const QByteArray training = persona.bytes(kBase0);
  AnalysisResult result;
  // Five lines take six passes: one more than there are lines.
  QCOMPARE(passes_of_analysis(persona.root(), &result), one_to(6));
  QVERIFY(result.ok);
  QCOMPARE(result.line_count, 5);
  QCOMPARE(persona.bytes(kBase1), cp1251_lines({QStringLiteral("016кто такой ты?||д5"),
                                                QStringLiteral("011как дела?||б2"), QStringLiteral("101привет||а1"),
                                                QStringLiteral("111привет||в3"), QStringLiteral("001привет||г4")}));
  QCOMPARE(persona.bytes(kBase3), cp1251_lines({QStringLiteral("016кто такой ты?||д5"),
                                                QStringLiteral("011как дела?||б2"), QStringLiteral("111привет||в3")}));
  // The analysis only reads the training base, so its bytes must equal the copy taken before the
  // run.
  QCOMPARE(persona.bytes(kBase0), training);
  QVERIFY(!persona.exists(paths::kTrainingWork));
  QVERIFY(!persona.exists(paths::kSortedWork));
}

void VocabularyAnalysisTest::orders_data() {
  QTest::addColumn<QStringList>("training");
  QTest::addColumn<QStringList>("sorted");
  QTest::newRow("one record") << QStringList{QStringLiteral("101а||б1")} << QStringList{QStringLiteral("101а||б1")};
  // The empty line, the one-character line and the three-character line vanish from the result but
  // still count as lines: four lines in, line_count 4 and five passes, one record out.
  QTest::newRow("blank and short lines dropped")
      << QStringList{QString(), QStringLiteral("101а||б1"), QStringLiteral("-"), QStringLiteral("10|")}
      << QStringList{QStringLiteral("101а||б1")};
  // The longer key 101нет goes first. The two 101да records then stand together, а1 before в1 as
  // in the training base.
  QTest::newRow("identical keys together in base order")
      << QStringList{QStringLiteral("101да||а1"), QStringLiteral("101нет||б1"), QStringLiteral("101да||в1")}
      << QStringList{QStringLiteral("101нет||б1"), QStringLiteral("101да||а1"), QStringLiteral("101да||в1")};
  QTest::newRow("prefix after the longer key")
      << QStringList{QStringLiteral("101привет||а1"), QStringLiteral("101привет как дела||б1")}
      << QStringList{QStringLiteral("101привет как дела||б1"), QStringLiteral("101привет||а1")};
  // 101да is last in the training base but comes out first, directly ahead of 001да, which has the
  // same phrase. That also takes it past 101не, a key of equal length.
  QTest::newRow("order flag 1 pulled to its twin's place")
      << QStringList{QStringLiteral("001да||а1"), QStringLiteral("101не||б1"), QStringLiteral("101да||в1")}
      << QStringList{QStringLiteral("101да||в1"), QStringLiteral("001да||а1"), QStringLiteral("101не||б1")};
  QTest::newRow("line without bar keyed by the whole line")
      << QStringList{QStringLiteral("101да"), QStringLiteral("101да||а1"), QStringLiteral("101дада||б1")}
      << QStringList{QStringLiteral("101дада||б1"), QStringLiteral("101да"), QStringLiteral("101да||а1")};
}

void VocabularyAnalysisTest::orders() {
  QFETCH(QStringList, training);
  QFETCH(QStringList, sorted);
  TempPersona persona;
  persona.write_lines(kBase0, training);
  AnalysisResult result;
  QCOMPARE(passes_of_analysis(persona.root(), &result), one_to(training.size() + 1));
  QCOMPARE(result.line_count, training.size());
  QCOMPARE(persona.lines(kBase1), sorted);
}

void VocabularyAnalysisTest::handles_an_empty_or_missing_base() {
  // Both cases must end alike: one pass, no lines, and all three bases present and empty. When the
  // directory was removed, this means the training base is created too.
  for (const bool missing : {false, true}) {
    TempPersona persona;
    if (missing) {
      QDir(persona.path(paths::kPersonDir)).removeRecursively();
    } else {
      persona.write_bytes(kBase0, {});
    }
    // An old record in base 1 shows that an empty result really replaces what was there; if it
    // survived, the byte comparison below would fail.
    persona.write_lines(kBase1, {QStringLiteral("old||x1")});
    Problems problems;
    AnalysisResult result;
    QCOMPARE(passes_of_analysis(persona.root(), &result, &problems), QList<qsizetype>{1});
    QVERIFY(result.ok);
    QCOMPARE(result.line_count, 0);
    for (const QString& file : {kBase0, kBase1, kBase3}) {
      QVERIFY(persona.exists(file));
      QCOMPARE(persona.bytes(file), QByteArray());
    }
    // A base not made yet is the first use, nothing to tell.
    QVERIFY(problems.take_new().isEmpty());
  }
}

void VocabularyAnalysisTest::matches_the_literal_procedure_on_files_data() {
  QTest::addColumn<QByteArray>("training");
  // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
  std::mt19937 gen(20240607);
  QByteArray awkward;
  for (int i = 0; i < 10; ++i) awkward += awkward_training_base(gen) + "\r\n";
  QTest::newRow("awkward lines") << awkward;
  QTest::newRow("realistic base") << realistic_training_base(400, 7);
}

void VocabularyAnalysisTest::matches_the_literal_procedure_on_files() {
  QFETCH(QByteArray, training);
  TempPersona literal;
  TempPersona fast;
  // The two procedures work on separate personas with the same bytes, so neither can overwrite or
  // read the other's bases.
  literal.write_bytes(kBase0, training);
  fast.write_bytes(kBase0, training);
  QList<qsizetype> literal_passes;
  literal_analysis_on_files(literal.root(), [&](qsizetype pass, qsizetype) { literal_passes.append(pass); });
  AnalysisResult result;
  QCOMPARE(passes_of_analysis(fast.root(), &result), literal_passes);
  // Guards the comparisons that follow: two empty or nearly empty outputs would match without
  // proving anything.
  QVERIFY(literal.bytes(kBase1).size() > 1000);
  QCOMPARE(fast.bytes(kBase1), literal.bytes(kBase1));
  QCOMPARE(fast.bytes(kBase3), literal.bytes(kBase3));
  QCOMPARE(fast.bytes(kBase0), training);
}

void VocabularyAnalysisTest::matches_the_literal_procedure_on_random_bases() {
  // One generator feeds all 5000 runs, so a base depends on the runs before it and cannot be
  // rebuilt from its run number alone.
  std::mt19937 gen(1251);
  for (int run = 0; run < 5000; ++run) {
    const QByteArray training = awkward_training_base(gen);
    QList<qsizetype> literal_passes;
    QList<qsizetype> fast_passes;
    const LiteralBases expected =
        literal_analysis(training, [&](qsizetype pass, qsizetype) { literal_passes.append(pass); });
    const DerivedBases got = derive_bases(training, [&](qsizetype pass, qsizetype) { fast_passes.append(pass); });
    // The base is printed before the comparisons because the first failing QCOMPARE leaves the
    // test. Percent encoding keeps line breaks and non-ASCII bytes intact in the log.
    if (got.sorted != expected.sorted || got.self_use != expected.self_use || fast_passes != literal_passes) {
      qWarning("training base of run %d: %s", run, training.toPercentEncoding().constData());
    }
    QCOMPARE(got.line_count, expected.line_count);
    QCOMPARE(got.sorted, expected.sorted);
    QCOMPARE(got.self_use, expected.self_use);
    QCOMPARE(fast_passes, literal_passes);
  }
}

void VocabularyAnalysisTest::keeps_the_derived_bases_when_a_write_fails() {
  TempPersona persona;
  persona.write_lines(kBase0, {QStringLiteral("111а||б1")});
  persona.write_lines(kBase1, {QStringLiteral("old||x1"), QStringLiteral("older||y1")});
  persona.write_lines(kBase3, {QStringLiteral("old||x1")});
  const QByteArray old_sorted = persona.bytes(kBase1);
  const QByteArray old_self_use = persona.bytes(kBase3);
  // A directory that already has the name base3.tmp cannot be opened as a file, which makes the
  // write of base 3 fail while base 1 itself is not blocked.
  QVERIFY(QDir(persona.path(paths::kPersonDir)).mkdir(QStringLiteral("base3.tmp")));
  Problems problems;
  // The empty callback also shows that the analysis runs without anyone listening to its progress.
  const AnalysisResult result = AnalyseVocabulary(persona.root(), {}, &problems);
  QVERIFY(!result.ok);
  // The two bases go together: neither is replaced when one cannot be.
  QCOMPARE(persona.bytes(kBase3), old_self_use);
  QCOMPARE(persona.bytes(kBase1), old_sorted);
  QVERIFY(!persona.exists(paths::kSortedWork));
  const QStringList messages = problems.take_new();
  // One failed write gives exactly one message, and it must name base 3, the file that could not
  // be replaced.
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(kBase3));
}

// No application object is created, so nothing in these tests may depend on an event loop.
QTEST_APPLESS_MAIN(VocabularyAnalysisTest)
#include "tst_vocabulary_analysis.moc"
