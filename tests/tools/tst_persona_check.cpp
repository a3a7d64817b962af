// The persona check: the bundled persona passes it, each kind of fault is
// named, and what it says of the phrases is what the engine's search does.
#include <QTest>
#include <cmath>

#include "common/line_file.h"
#include "common/mood.h"
#include "common/paths.h"
#include "support/temp_persona.h"
#include "tools/persona_check.h"

using namespace talven;
using namespace talven::check;
using talven::testing::TempPersona;

namespace {

const QString kBundle = QStringLiteral(TALVEN_SOURCE_DIR "/persona");
const QString kSmallTalk = QStringLiteral(TALVEN_SOURCE_DIR "/tests/persona/small_talk.txt");

QStringList bundled(const QString& file) { return read_lines(paths::in(kBundle, file)); }

// The first keyword of `mood` in the bundled keyword base.
QString keyword_of(int mood) {
  // A keyword line ends in its mood digit, so chopping one character leaves the word: "рад2" gives
  // "рад". Without a line of that mood the result is empty.
  for (const QString& line : bundled(paths::base(8)))
    if (line_mood(line) == mood) return line.chopped(1);
  return {};
}

// The bundled persona with only the first records of its training base, so
// that a check of it is quick even under the sanitizers.
const int kSmallBase = 40;
// The copy comes first because it replaces the files already there; the short training base must
// be written over it.
void copy_small_persona(const TempPersona& persona) {
  persona.copy_bundled();
  persona.write_lines(paths::base(0), bundled(paths::base(0)).mid(0, kSmallBase));
}

// Looks for a part of the message, so a test need not spell out the file and line around it. Empty
// when no problem contains it, which is what the callers test for.
QString found_problem(const Report& report, const QString& part) {
  for (const QString& problem : report.problems)
    if (problem.contains(part)) return problem;
  return {};
}

}  // namespace

// Qt Test runs the private slots as tests, and one named like another plus _data supplies its
// rows. Files are changed only in a TempPersona local to the test; the bundled persona is just
// read.
class PersonaCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void bundled_persona_passes() {
    // The whole bundled base is checked here, not the shortened one the other tests copy.
    const Report report = CheckPersona(kBundle, kSmallTalk, true);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(u'\n')));
    QVERIFY(
        report.summary.contains(QStringLiteral("%1: 40 lines, 40 answered by a phrase of their mood").arg(kSmallTalk)));
  }

  // One file of the bundled persona with other lines.
  void faults_are_named_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("problem");
    // Cut to the same records as copy_small_persona leaves, since a row's lines replace the whole
    // file. The rows below keep this valid start and add one faulty record.
    const QStringList base0 = bundled(paths::base(0)).mid(0, kSmallBase);
    const QStringList base8 = bundled(paths::base(8));
    // The first keyword line is added again at the end; the message names the word without its
    // mood digit.
    QTest::newRow("keyword twice") << paths::base(8) << base8 + base8.mid(0, 1)
                                   << QStringLiteral("keyword \"%1\" twice").arg(base8.first().chopped(1));
    // A leading 0 marks a phrase whose words may come in any order, and those are stored sorted:
    // "кто" before "ты".
    QTest::newRow("free-order phrase out of order")
        << paths::base(0) << base0 + QStringList{QStringLiteral("001ты кто||Я1|Робот2")}
        << QStringLiteral("free-order phrase \"ты кто\" should be \"кто ты\"");
    // The keywords come from the bundled base itself, one of mood 2 and one of mood 4. They stand
    // after "ну " because a keyword at the very start of a text does not count.
    QTest::newRow("phrase of two keyword moods")
        << paths::base(0)
        << base0 + QStringList{QStringLiteral("101ну %1 и %2||Да1|Нет2").arg(keyword_of(2), keyword_of(4))}
        << QStringLiteral("hits keywords of two moods");
    QTest::newRow("one reply") << paths::base(0) << base0 + QStringList{QStringLiteral("101абв где||Да1")}
                               << QStringLiteral("1 replies, want 2..5");
    // Nothing stands between the three digits and the "||", so there is no phrase to search for.
    QTest::newRow("no record") << paths::base(0) << base0 + QStringList{QStringLiteral("101||Да1|Нет2")}
                               << QStringLiteral("no phrase followed by");
    // The turn never chooses such an item; read as mood 0 it ended the talk.
    QTest::newRow("a reply without its mood digit")
        << paths::base(0) << base0 + QStringList{QStringLiteral("101абв где||Привет|Да1")}
        << QStringLiteral("bad reply item \"Привет\"");
    QTest::newRow("farewell without its blank")
        << paths::base(7) << bundled(paths::base(7)) + QStringList{QStringLiteral("Пока!2")}
        << QStringLiteral("a farewell must end with a blank");
    // Leaves out the stock answers of mood 3 and keeps the others, so the count for that mood is
    // 0.
    QStringList stock;
    for (const QString& line : bundled(paths::base(6)))
      if (line_mood(line) != 3) stock << line;
    QTest::newRow("no stock answer of a mood")
        << paths::base(6) << stock << QStringLiteral("only 0 lines of mood 3 (want 10)");
    QTest::newRow("prefix with blanks") << paths::base(4)
                                        << bundled(paths::base(4)) + QStringList{QStringLiteral("Ну ")}
                                        << QStringLiteral("empty or blanks around \"Ну \"");
    // Only the last line changes, to a mood just above the allowed 0..8. The bundled history must
    // not be empty for last() to be valid.
    QStringList history = bundled(paths::kHistory);
    history.last() = QStringLiteral(" 9 ");
    QTest::newRow("history mood 9") << paths::kHistory << history << QStringLiteral("the last eight 0..8");
    QStringList character = bundled(paths::kCharacter);
    // Index 13, the fourteenth line, holds the birth date; the day and year stay valid so that
    // only the month is wrong.
    character[13] = QStringLiteral("31.13.24");
    QTest::newRow("birth month 13") << paths::kCharacter << character
                                    << QStringLiteral("birth date \"31.13.24\" is not dd.mm.yy");
    // The persona says ё; people type е, so a phrase or keyword with ё is never found.
    QTest::newRow("ё in a keyword") << paths::base(8) << base8 + QStringList{QStringLiteral("ёлки4")}
                                    << QStringLiteral("the letter ё in keyword \"ёлки\"");
    QTest::newRow("ё in a phrase") << paths::base(0) << base0 + QStringList{QStringLiteral("101ещё раз||Да1|Нет2")}
                                   << QStringLiteral("the letter ё in the phrase \"ещё раз\"");
    // A sound topic: its words, then three replies that each end in a mood digit. The row below
    // adds a second topic under "собаки", another form of "собака", so the clash must be found
    // without equal spelling.
    const QString dog = QStringLiteral("собака пёс|Собаки — чудо.2|А какая она?1|Расскажи!1");
    QTest::newRow("a topic word in two topics")
        << paths::kTopics << QStringList{dog, QStringLiteral("собаки|Ого.6|Ну и ну.5|Да?1")}
        << QStringLiteral("\"собаки\" names the topic \"собака пёс\" too");
    QTest::newRow("a topic of two replies") << paths::kTopics << QStringList{QStringLiteral("парк|Ого.6|Да?1")}
                                            << QStringLiteral("fewer than three replies");
    // Three replies again, so the count is right and only the mood digit 0 is at fault.
    QTest::newRow("a topic reply of mood 0") << paths::kTopics << QStringList{QStringLiteral("парк|Пока!0|Ого.6|Да?1")}
                                             << QStringLiteral("\"Пока!0\" has no text with a mood digit 1..8");
    QTest::newRow("a topic word in capitals") << paths::kTopics << QStringList{QStringLiteral("Парк|Ого.6|Да?1|Ну1")}
                                              << QStringLiteral("\"Парк\" is not one lower-case Russian word");
  }
  void faults_are_named() {
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(QString, problem);
    TempPersona persona;
    copy_small_persona(persona);
    // Replaces one file of an otherwise sound copy. Further problems do not fail the row; the full
    // list is printed only when the expected one is absent.
    persona.write_lines(file, lines);
    const Report report = CheckPersona(persona.root(), {}, false);
    QVERIFY2(!found_problem(report, problem).isEmpty(), qPrintable(report.problems.join(u'\n')));
  }

  void file_bytes_are_checked() {
    TempPersona persona;
    copy_small_persona(persona);
    // Three faults in three different files, and one check has to report them all: it may not stop
    // at the first.
    persona.write_bytes(paths::base(6), persona.bytes(paths::base(6)).replace("\r\n", "\n"));
    // Added as a raw byte because Windows-1251 assigns no character to 0x98, so no text line could
    // be encoded to it.
    persona.write_bytes(paths::base(5), persona.bytes(paths::base(5)) + "\x98\r\n");
    persona.remove(paths::base(2));
    const Report report = CheckPersona(persona.root(), {}, false);
    for (const QString& part :
         {QStringLiteral("Person/base6.tv3: a line end other than CR LF"),
          QStringLiteral("Person/base5.tv3: byte 0x98"), QStringLiteral("Person/base2.tv3: missing or unreadable")})
      QVERIFY2(!found_problem(report, part).isEmpty(), qPrintable(part));
  }

  void small_talk_that_finds_nothing() {
    TempPersona persona;
    copy_small_persona(persona);
    // The words match no phrase, and without a keyword the mood is 1. One line instead of 40 is a
    // second problem in the same report. Unlike the persona's own files, this one ends its line in
    // a bare LF.
    persona.write_bytes(QStringLiteral("talk.txt"), "абракадабра зюзюка\n");
    const QString talk = persona.path(QStringLiteral("talk.txt"));
    const Report report = CheckPersona(persona.root(), talk, false);
    QVERIFY(
        !found_problem(report, talk + QStringLiteral(":1: \"абракадабра зюзюка\" (mood 1) finds no phrase")).isEmpty());
    QVERIFY(!found_problem(report, talk + QStringLiteral(": 1 lines, want 40")).isEmpty());
  }

  void keywords_as_the_turn_counts_them() {
    const KeywordTable table({QStringLiteral("рад2"), QStringLiteral("грусть8"), QStringLiteral("ура3")});
    using Hits = QList<std::pair<QString, int>>;
    // "грусть8" is in the table but not in the text, so it must not show up among the hits.
    QCOMPARE(table.hits(QStringLiteral("я рад, ура")), (Hits{{QStringLiteral("рад"), 2}, {QStringLiteral("ура"), 3}}));
    QCOMPARE(table.guess(QStringLiteral("я рад, ура")), std::nullopt);  // two moods: random
    // One keyword past the start decides the mood.
    QCOMPARE(table.guess(QStringLiteral("я рад")), 2);
    QCOMPARE(table.guess(QStringLiteral("рад")), 1);  // found at the very start: does not count
  }

  // "как дела" is found by itself in passes 1, 3, 5 and 8 and by the longer
  // phrase, first in the sorted base, in passes 2, 4, 6 and 7; each gate
  // opens with 51 chances in 100.
  void outcomes_follow_the_gates_data() {
    QTest::addColumn<QString>("entry");
    // passes[i] and records[i] belong together: the pass that finds and the index of the phrase it
    // finds, where 0 is "как дела у тебя" and 1 is "как дела".
    QTest::addColumn<QList<int>>("passes");
    QTest::addColumn<QList<int>>("records");
    QTest::newRow("statement") << QStringLiteral("как дела") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8}
                               << QList<int>{1, 0, 1, 0, 1, 0, 0, 1};
    // A question skips passes 5 and 6 and their draws; only pass 8 has no question rule and finds.
    QTest::newRow("question") << QStringLiteral("как дела?") << QList<int>{8} << QList<int>{1};
  }
  void outcomes_follow_the_gates() {
    QFETCH(QString, entry);
    QFETCH(QList<int>, passes);
    QFETCH(QList<int>, records);
    const PhraseOutcomes search(testing::cp1251_lines({QStringLiteral("101как дела||Хорошо1|Отлично2"),
                                                       QStringLiteral("101как дела у тебя||Нормально1|Супер2")}),
                                50);
    // The longer phrase was given second but comes first, so record numbers follow the sorted base
    // and not the order of the input.
    QCOMPARE(search.phrases(), (QStringList{QStringLiteral("как дела у тебя"), QStringLiteral("как дела")}));
    const auto outcomes = search.outcomes(entry, 1);
    // One outcome for each pass that can find, plus a last one for finding nothing: 9 for the
    // statement, 2 for the question. A wrong size ends the test here, before the loop indexes the
    // list.
    QCOMPARE(outcomes.size(), static_cast<std::size_t>(passes.size() + 1));
    // The chance that no earlier gate has opened. Pass 1 finds with 0.51, pass 2 with 0.49 × 0.51
    // = 0.2499, pass 3 with 0.2401 × 0.51 = 0.122451.
    double left = 1;
    for (qsizetype i = 0; i < passes.size(); ++i) {
      QCOMPARE(outcomes[i].first.pass, passes[i]);
      QCOMPARE(outcomes[i].first.record, records[i]);
      QVERIFY(std::abs(outcomes[i].second - left * 0.51) < 1e-12);
      left *= 0.49;
    }
    // Pass 0 stands for nothing found and takes the chance left over: 0.49 after the question's
    // one gate, about 0.0033 after the statement's eight.
    QCOMPARE(outcomes.back().first.pass, 0);
    QVERIFY(std::abs(outcomes.back().second - left) < 1e-12);
    // The first pass able to find, whatever its chance: 1 for the statement, 8 for the question.
    QCOMPARE(search.first_found(entry, 1).pass, passes.first());
  }

  void phrase_moods_follow_the_keywords() {
    TempPersona persona;
    // No bundled files here: the expected moods rest on these two keywords alone.
    persona.write_lines(paths::base(8), {QStringLiteral("рад2"), QStringLiteral("злюсь4")});
    // The third digit is the phrase's mood. "я рад" should move from 1 to 2 for its keyword, and
    // "ну", which has none, from 2 to 1. The phrase with keywords of two moods keeps its 1.
    const QStringList before{QStringLiteral("101я рад||Да1|Нет2"), QStringLiteral("101я рад, но злюсь||Да1|Нет2"),
                             QStringLiteral("014злюсь я||Да1|Нет2"), QStringLiteral("102ну||Да1|Нет2"),
                             // A smiley's twin and a self-use question keep their moods.
                             QStringLiteral("101пока||Да1|Нет2"), QStringLiteral("102пока||Да1|Нет2"),
                             QStringLiteral("118ты тут?||Да1|Нет2")};
    persona.write_lines(paths::base(0), before);
    QString error;
    QStringList changes;
    // Two records would change but three are listed: the uncertain one is reported without being
    // counted. The list numbers records from 1.
    QCOMPARE(PhraseMoods(persona.root(), false, &changes, &error), 2);
    QCOMPARE(changes, (QStringList{QStringLiteral("1: \"я рад\" mood 1 -> 2 \"рад\" (2)"),
                                   QStringLiteral("2: \"я рад, но злюсь\" mood 1: keywords of two moods \"рад\" (2), "
                                                  "\"злюсь\" (4), uncertain"),
                                   QStringLiteral("4: \"ну\" mood 2 -> 1 ")}));
    QCOMPARE(persona.lines(paths::base(0)), before);  // only listed
    changes.clear();
    // Still 2, because the listing run before it left both records as they were. This time the
    // moods are written, and the other five records must come back unchanged.
    QCOMPARE(PhraseMoods(persona.root(), true, &changes, &error), 2);
    QCOMPARE(persona.lines(paths::base(0)),
             (QStringList{QStringLiteral("102я рад||Да1|Нет2"), before[1], before[2], QStringLiteral("101ну||Да1|Нет2"),
                          before[4], before[5], before[6]}));
  }

  void normalise_sorts_free_order_phrases_only() {
    TempPersona persona;
    // The same words under a leading 0 and a leading 1: only the first may be sorted, as the order
    // of the second is fixed.
    const QStringList before{QStringLiteral("001ты кто||Я1|Робот2"), QStringLiteral("101ты кто||Я1|Нет2")};
    persona.write_lines(paths::base(0), before);
    QString error;
    QCOMPARE(NormaliseTrainingBase(persona.root(), &error), 1);
    QCOMPARE(persona.lines(paths::base(0)), (QStringList{QStringLiteral("001кто ты||Я1|Робот2"), before[1]}));
    // The base has been rewritten as a whole, so its line ends are checked as well as its text.
    QVERIFY(testing::whole_lines(persona.bytes(paths::base(0))));
    // A second run finds the phrases sorted and changes nothing.
    QCOMPARE(NormaliseTrainingBase(persona.root(), &error), 0);
    persona.remove(paths::base(0));
    // -1 tells a base that cannot be read from 0, where there was nothing to sort; the error has
    // to name the file.
    QCOMPARE(NormaliseTrainingBase(persona.root(), &error), -1);
    QVERIFY(error.contains(paths::base(0)));
  }
};

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(PersonaCheckTest)
#include "tst_persona_check.moc"
