// Stock answers from base6 and the prefix and suffix from base4 and base5.
#include <QTest>

#include "engine/persona_fixture.h"
#include "engine/stock_bases.h"

using namespace talven;
using namespace talven::testing;

using Draws = QList<double>;

namespace {

// Gives one slot the whole weight, so the slot draw lands there whatever its value. It overwrites
// slots 1 to 9 of the character in memory, not its file.
void all_weight_on(DialogueState& st, int slot) {
  for (int k = 1; k <= 9; ++k) st.character[k] = k == slot ? 1000 : 0;
}

}  // namespace

// Covers the two steps that make an untaught answer: StockAnswer chooses a face, a mood and
// perhaps a line, and PrefixAndSuffix then wraps the text left in answer_text. The draws are
// queued in the order in which the code takes them, and most tests check that none is left over.
// An empty base, or one without a line of the mood, still costs its draw.
class StockBasesTest : public QObject {
  Q_OBJECT

 private slots:
  void stock_answer_data() {
    QTest::addColumn<int>("text_only");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("talk");
    QTest::addColumn<bool>("words");
    // face_only_chance 30: the face alone for g 0..30, 31 of the 100 values; in text-only mode for g 0..15.
    QTest::newRow("g 30, the face") << 0 << 30 << 0 << 100 << false;
    QTest::newRow("g 31, words") << 0 << 31 << 0 << 100 << true;
    // Text-only mode halves the chance, 30 / 2 = 15, so 15 still gives the face and 16 gives
    // words.
    QTest::newRow("text only, g 15, the face") << 1 << 15 << 0 << 100 << false;
    QTest::newRow("text only, g 16, words") << 1 << 16 << 0 << 100 << true;
    QTest::newRow("talk chance 100 never silences") << 0 << 99 << 99 << 100 << true;
    // Words fall silent when h is above the talk chance. With chance 0 that is so for h 1 but not
    // for h 0, as the next row shows.
    QTest::newRow("talk chance 0 silences for h 1") << 0 << 99 << 1 << 0 << false;
    QTest::newRow("talk chance 0 keeps the words for h 0") << 0 << 99 << 0 << 0 << true;
  }

  void stock_answer() {
    QFETCH(int, text_only);
    QFETCH(int, g);
    QFETCH(int, h);
    QFETCH(int, talk);
    QFETCH(bool, words);
    PersonaFixture f;
    // "Ура!2" is there to be passed over: slot 2 leads to mood 1, for which "Понятно." is the
    // single line.
    f.persona.write_lines(paths::base(6), {QStringLiteral("Ура!2"), QStringLiteral("Понятно.1")});
    f.state.text_only = text_only;
    f.state.face_only_chance = 30;
    f.state.current_talk_chance = talk;
    all_weight_on(f.state, 2);
    // A copy taken before the call, for the text-only branch below, which must leave the pictures
    // alone.
    const ScreenModel before = f.screen;
    f.pick(g, 100);
    f.draws({0.5});
    // Repeats the rule under test to decide what to queue: when the face alone is chosen, the
    // draws for the line and for h are not made and would be left over.
    const bool past_face_share = g > 30.0 / (text_only + 1);
    if (past_face_share) {
      f.pick(0, 1);
      f.pick(h, 100);
    }
    StockAnswer(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.work_number, 2);
    QCOMPARE(f.state.answer_text, words ? QStringLiteral("Понятно.") : QString());
    QCOMPARE(f.state.search_state, words ? 1 : 0);
    if (words) {
      QCOMPARE(f.state.transcript_codes[9], QStringLiteral("1"));
      QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face1c.gif"));
    } else if (text_only == 0) {
      QVERIFY(!f.screen.text10_visible);
      QVERIFY(f.screen.image2_visible);
      QCOMPARE(f.screen.image2_picture, QStringLiteral("Person/face1c.gif"));
    } else {
      // In text-only mode the face alone is said in words; no picture changes.
      QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  *спокойно смотрит*"));
      QVERIFY(f.screen.text10_visible);
      QCOMPARE(f.screen.image2_visible, before.image2_visible);
      QCOMPARE(f.screen.image10_picture, before.image10_picture);
      QVERIFY(f.log().isEmpty());
    }
  }

  void stock_answer_never_ends() {
    PersonaFixture f;
    f.persona.write_lines(paths::base(6), {QStringLiteral("Ура!2"), QStringLiteral("Ну-ну1"), QStringLiteral("Ага1")});
    f.state.current_talk_chance = 100;
    all_weight_on(f.state, 1);
    f.draws({0.99, 0.5});
    // The pick counts lines of mood 1, not lines of the file: index 1 of the two is "Ага", the
    // third line written.
    f.pick(1, 2);  // the second line of mood 1
    f.draws({0.0});
    StockAnswer(f.ctx);
    QCOMPARE(f.state.work_number, 2);
    QCOMPARE(f.state.answer_text, QStringLiteral("Ага"));
  }

  void no_stock_line_of_the_mood_gives_the_face() {
    PersonaFixture f;
    f.persona.write_lines(paths::base(6), {QStringLiteral("Ура!2")});
    f.state.current_talk_chance = 100;
    all_weight_on(f.state, 4);
    // g, the slot, the line and h: the line draw is spent although no line has the mood, and the
    // result is the face alone.
    f.draws({0.99, 0.5, 0.0, 0.0});
    StockAnswer(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.search_state, 0);
    QVERIFY(f.state.answer_text.isEmpty());
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face3c.gif"));
    QVERIFY(f.screen.image2_visible);
  }

  void prefix_and_suffix_data() {
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("suffix");
    QTest::addColumn<QStringList>("prefixes");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<QString>("answer");
    const QStringList p{"Ну", "Слушай"};
    const QStringList s{"вот.", "да?"};
    // Even a draw of 0 does not get under a chance of 0. The gate of the suffix is drawn all the
    // same, but without a prefix it has no effect.
    QTest::newRow("prefix chance 0: never a prefix, so never a suffix")
        << 0 << 100 << p << s << Draws{0.0, 0.0} << "Ответ";
    // The order is prefix gate, prefix line, suffix gate, suffix line; 0.75 of two prefixes picks
    // the second.
    QTest::newRow("both") << 100 << 100 << p << s << Draws{0.0, 0.75, 0.0, 0.0} << "Слушай Ответ вот.";
    // 0.305 makes 30, and a prefix needs a value below the chance. The talk chance differs: there
    // an equal value still speaks.
    QTest::newRow("g equal to the chance: no prefix") << 30 << 100 << p << s << Draws{0.305, 0.0} << "Ответ";
    QTest::newRow("prefix only") << 100 << 0 << p << s << Draws{0.0, 0.0, 0.0} << "Ну Ответ";
    // The line draw is spent on the empty base, then the suffix gate opens in vain, as no prefix
    // was added.
    QTest::newRow("empty prefix base adds nothing, then no suffix")
        << 100 << 100 << QStringList{} << s << Draws{0.0, 0.0, 0.0} << "Ответ";
    QTest::newRow("empty suffix base adds nothing")
        << 100 << 100 << p << QStringList{} << Draws{0.0, 0.0, 0.0, 0.0} << "Ну Ответ";
  }

  void prefix_and_suffix() {
    QFETCH(int, prefix);
    QFETCH(int, suffix);
    QFETCH(QStringList, prefixes);
    QFETCH(QStringList, suffixes);
    QFETCH(Draws, draws);
    QFETCH(QString, answer);
    PersonaFixture f;
    f.character({.prefix = prefix, .suffix = suffix});
    f.persona.write_lines(paths::base(4), prefixes);
    f.persona.write_lines(paths::base(5), suffixes);
    // Sets slot 2 to 0 in memory after the character file was written, so the 300 checked at the
    // end can only come from reading that file again.
    all_weight_on(f.state, 5);
    f.state.answer_text = QStringLiteral("Ответ");
    for (double d : draws) f.random.push(d);
    PrefixAndSuffix(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.answer_text, answer);
    // The character file was read again, so the slot weights are its weights.
    QCOMPARE(f.state.character[2], 300);
  }

  void missing_prefix_base_is_reported() {
    PersonaFixture f;
    f.persona.remove(paths::base(4));
    f.character({.prefix = 100});
    f.state.answer_text = QStringLiteral("Ответ");
    // The same three draws as for an empty prefix base: a missing file changes the report, not the
    // sequence.
    f.draws({0.0, 0.0, 0.0});
    PrefixAndSuffix(f.ctx);
    QCOMPARE(f.state.answer_text, QStringLiteral("Ответ"));
    QCOMPARE(f.problems.take_new().filter(paths::base(4)).size(), 1);
  }
};

QTEST_GUILESS_MAIN(StockBasesTest)
#include "tst_stock_bases.moc"
