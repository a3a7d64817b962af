// The mood mix of a turn, the talk chance, the slot draw and the reply choice.
#include <QTest>

#include "engine/answer_mood.h"
#include "engine/persona_fixture.h"

using namespace talven;
using namespace talven::testing;

using Nine = QList<int>;
using Draws = QList<double>;

namespace {

// Puts the weights where the mood steps read them and change them in place. Slots are numbered
// from 1, so slot k takes list item k - 1, and the list must hold nine items.
void set_weights(DialogueState& st, const Nine& w) {
  for (int k = 1; k <= 9; ++k) st.character[k] = w.at(k - 1);
}

Nine weights(const DialogueState& st) {
  Nine out;
  for (qint32 x : st.character) out.append(x);
  return out;
}

QList<int> counts(const DialogueState& st) {
  QList<int> out;
  for (qint32 c : st.relation_counts) out.append(c);
  return out;
}

}  // namespace

// The cases load a DialogueState by hand and call the steps of the mood mix directly. Slot k
// stands for mood k - 1, so slot 1 is the farewell mood 0. Where draws are scripted the script
// must end up empty, because one draw more or fewer would shift the later choices of a turn.
class AnswerMoodTest : public QObject {
  Q_OBJECT

 private slots:
  void relationship_shares() {
    DialogueState st;
    st.relation_counts[1] = 10;
    RelationshipShares(st, 10);
    QCOMPARE(counts(st), (QList<int>{1000, 0, 0, 0, 0, 0, 0, 0}));

    // The person's latest mood 3 with weight 50: share 125 times 16 * 50 / 100 = 8.
    for (qint32& c : st.relation_counts) c = 100;
    st.history_tail[4] = 3;
    st.human_mood_weight = 50;
    RelationshipShares(st, 800);
    // The boosted share is 125 * 8 = 1000 and the eight shares then add up to 1875, so they are
    // scaled back to thousandths: 1000 * 1000 / 1875 = 533 and 125 * 1000 / 1875 = 66, both
    // rounded down.
    QCOMPARE(counts(st), (QList<int>{66, 66, 533, 66, 66, 66, 66, 66}));

    // The shares are taken of the sum before the limits reset the counts.
    DialogueState reset;
    for (qint32& c : reset.relation_counts) c = 4;
    RelationshipShares(reset, 20);
    QCOMPARE(counts(reset), (QList<int>(8, 125)));
  }

  void slot_weights_and_carry_over() {
    DialogueState st;
    for (int m = 1; m <= 8; ++m) st.relation_counts[m] = 10 * m;
    for (int k = 1; k <= 9; ++k) st.mood_chances[k] = 1;
    SlotWeights(st);
    // Slot m + 1 gets the share of mood m plus its own chance of 1: 10 * 1 + 1 = 11 in slot 2, 10
    // * 8 + 1 = 81 in slot 9.
    QCOMPARE(weights(st), (Nine{2, 11, 21, 31, 41, 51, 61, 71, 81}));

    // The persona's latest mood 6 divides only the weight of mood 1 by 4, a half going to the even side.
    st.history_tail[8] = 6;
    set_weights(st, {8, 10, 10, 10, 10, 10, 10, 10, 10});
    MoodCarryOver(st);
    QCOMPARE(weights(st), (Nine{8, 2, 10, 10, 10, 10, 10, 10, 10}));
    st.history_tail[8] = 3;
    set_weights(st, {8, 10, 10, 10, 10, 10, 10, 10, 10});
    MoodCarryOver(st);
    QCOMPARE(weights(st), (Nine{8, 10, 20, 10, 1, 2, 10, 20, 1}));
  }

  void normalisation() {
    DialogueState st;
    set_weights(st, {1, 1, 1, 0, 0, 0, 0, 0, 0});
    Normalise(st);
    // 1 * 1000 / 3 is rounded down, so the weights may add up to less than 1000, here 999.
    QCOMPARE(weights(st), (Nine{333, 333, 333, 0, 0, 0, 0, 0, 0}));
    set_weights(st, Nine(9, 0));
    Normalise(st);
    QCOMPARE(weights(st), Nine(9, 0));
  }

  void talk_chance_data() {
    QTest::addColumn<Nine>("weights");
    QTest::addColumn<int>("talk");
    QTest::addColumn<int>("expected");
    QTest::newRow("equal sides") << Nine{0, 100, 100, 0, 100, 0, 0, 100, 100} << 60 << 60;
    QTest::newRow("no anger, no sadness: 2T") << Nine{0, 300, 0, 200, 0, 100, 100, 200, 0} << 60 << 120;
    QTest::newRow("only anger: 0") << Nine{0, 0, 0, 0, 500, 0, 0, 0, 0} << 60 << 0;
    // Only slots 1, 4, 6 and 7 have weight here, and they count for neither side, so the divisor
    // is 0 and the plain talk chance is kept.
    QTest::newRow("zero divisor: talk_chance") << Nine{500, 0, 0, 300, 0, 100, 100, 0, 0} << 60 << 60;
    // Slot 5 counts double in the divisor: 2 * 50 * 100 / (100 + 2 * 100) = 33.3, kept as 33.
    QTest::newRow("rounded down") << Nine{0, 100, 0, 0, 100, 0, 0, 0, 0} << 50 << 33;
  }

  void talk_chance() {
    QFETCH(Nine, weights);
    QFETCH(int, talk);
    QFETCH(int, expected);
    DialogueState st;
    set_weights(st, weights);
    st.talk_chance = talk;
    CurrentTalkChance(st);
    QCOMPARE(st.current_talk_chance, expected);
  }

  void slot_draw() {
    DialogueState st;
    set_weights(st, {10, 0, 20, 0, 0, 0, 0, 0, 70});
    ScriptedRandom random;
    // The weights add up to 100, so 0 to 9 falls in slot 1, 10 to 29 in slot 3 and 30 to 99 in
    // slot 9. The script tries both ends of each range; slots of weight 0 are passed over.
    for (int d : {0, 9, 10, 29, 30, 99}) random.push_pick(d, 100);
    for (int slot : {1, 1, 3, 3, 9, 9}) QCOMPARE(SlotDraw(st, random), slot);
    QCOMPARE(st.work_number, 9);
    set_weights(st, Nine(9, 0));
    // With no weight at all one draw is still taken, and the result is slot 2.
    random.push(0.5);
    QCOMPARE(SlotDraw(st, random), 2);
    QCOMPARE(random.remaining(), 0);
  }

  void no_eligible_reply_takes_the_mood_of_a_random_one() {
    PersonaFixture f;
    set_weights(f.state, {0, 0, 0, 0, 0, 1000, 0, 0, 0});  // the slot of mood 5
    f.state.current_talk_chance = 100;
    f.state.reply_parts = QStringList{"Ха3", "Хи3", "Хо3"};
    f.draws({0.5});    // slot 6
    f.pick(1, 3);      // item 2 gives slot 4
    f.pick(2, 3);      // the third eligible
    f.draws({0.999});  // h = 99 is not above 100
    ReplyChoice(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.work_number, 4);
    QCOMPARE(f.state.search_state, 3);
    QCOMPARE(f.state.answer_text, QStringLiteral("Хо"));
    QCOMPARE(f.state.transcript_codes[9], QStringLiteral("3"));
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face3c.gif"));
  }

  void reply_choice_data() {
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("talk");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("work_number");
    // The draws are, in order, the slot, the place among the eligible replies and h. Slot 3 is
    // mood 2, which leaves А2 and В2; 0.75 * 2 rounds down to 1, the second of them, so reply 3 is
    // chosen.
    QTest::newRow("drawn slot, second eligible")
        << QStringList{"А2", "Б5", "В2"} << 3 << 100 << Draws{0.5, 0.75, 0.0} << 3 << "В" << 3;
    QTest::newRow("h above the talk chance: the face alone")
        << QStringList{"А2"} << 3 << 50 << Draws{0.5, 0.0, 0.51} << 1 << "" << 3;
    // 0.505 gives h = 50 after rounding down, and only a value above the talk chance takes the
    // words away.
    QTest::newRow("h equal to the talk chance keeps the words")
        << QStringList{"А2"} << 3 << 50 << Draws{0.5, 0.0, 0.505} << 1 << "А" << 3;
    // work_number moves from the drawn slot 7 to slot 1, that of the farewell's mood 0.
    QTest::newRow("a farewell is eligible for any slot")
        << QStringList{"А2", "Пока0"} << 7 << 100 << Draws{0.5, 0.0, 0.0} << 2 << "Пока" << 1;
    // No reply has mood 0, so an extra draw comes before the usual last two: 0.75 * 2 gives the
    // second item, whose mood 5 makes slot 6.
    QTest::newRow("slot 1 without a farewell: a random item decides")
        << QStringList{"А2", "Б5"} << 1 << 100 << Draws{0.5, 0.75, 0.0, 0.999} << 2 << "Б" << 6;
    // The random item is empty and gives no mood, so the choice stops after two draws and the
    // drawn slot 9 stays.
    QTest::newRow("an item without a mood chooses nothing")
        << QStringList{"А2", ""} << 9 << 100 << Draws{0.5, 0.75} << 0 << "" << 9;
    // Only a hand-edited base has one; read as mood 0 it ended the talk as "Приве end".
    QTest::newRow("an item not ending in a digit is no farewell")
        << QStringList{"Привет", "А2"} << 3 << 100 << Draws{0.5, 0.0, 0.0} << 2 << "А" << 3;
    QTest::newRow("nor is it ever chosen") << QStringList{"Привет"} << 3 << 100 << Draws{0.5, 0.0} << 0 << "" << 3;
  }

  void reply_choice() {
    QFETCH(QStringList, replies);
    QFETCH(int, slot);
    QFETCH(int, talk);
    QFETCH(Draws, draws);
    QFETCH(int, chosen);
    QFETCH(QString, answer);
    QFETCH(int, work_number);
    PersonaFixture f;
    Nine w(9, 0);
    w[slot - 1] = 1000;
    set_weights(f.state, w);
    f.state.current_talk_chance = talk;
    f.state.reply_parts = replies;
    for (double d : draws) f.random.push(d);
    ReplyChoice(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    // search_state holds the number of the chosen reply counted from 1, or 0 when none is chosen.
    QCOMPARE(f.state.search_state, chosen);
    QCOMPARE(f.state.answer_text, answer);
    QCOMPARE(f.state.work_number, work_number);
  }

  // No face is shown in the text-only mode: a face alone is said in words; the log keeps its line.
  void replyFaceAloneInTheTextOnlyMode_data() {
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<int>("talk");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("the face of the drawn mood")
        << QStringList{"А2"} << 50 << Draws{0.5, 0.0, 0.51} << "TALVEN:  *молча улыбается*" << QStringList{};
    // The words before the 0 are blank, so the screen describes the leaving while the log still
    // gets its end line.
    QTest::newRow("the end without words") << QStringList{" 0"} << 100 << Draws{0.5, 0.0, 0.0}
                                           << "TALVEN:  *уходит, не прощаясь*" << QStringList{"TALVEN:  end"};
  }
  void replyFaceAloneInTheTextOnlyMode() {
    QFETCH(QStringList, replies);
    QFETCH(int, talk);
    QFETCH(Draws, draws);
    QFETCH(QString, text10);
    QFETCH(QStringList, log);
    PersonaFixture f;
    Nine w(9, 0);
    w[2] = 1000;
    set_weights(f.state, w);
    f.state.text_only = 1;
    f.state.current_talk_chance = talk;
    f.state.reply_parts = replies;
    for (double d : draws) f.random.push(d);
    ReplyChoice(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, text10);
    QVERIFY(f.screen.text10_visible);
    QVERIFY(!f.screen.image2_visible);
    QCOMPARE(f.log(), log);
  }
};

QTEST_GUILESS_MAIN(AnswerMoodTest)
#include "tst_answer_mood.moc"
