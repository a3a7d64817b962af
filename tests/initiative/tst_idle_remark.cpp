// Idle remarks after silence (Timer5): phrases said once per dialogue, the
// silence streak, farewells and the end of the conversation.
#include <QTest>

#include "engine/persona_bases.h"
#include "engine/persona_fixture.h"
#include "initiative/remarks.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Drives IdleRemark, what the persona does after a silence, and checks the screen, the log, the
// transcript, the marks and the timers. A tick draws in a fixed order: the slot, d, r, whatever
// the outcome needs, and last the silence timer out of 8000. Slot 1, or three persona lines on end
// with d 2, ends the talk; otherwise r against the talk chance decides whether a phrase may be
// said. The tests script the draws in that order, and remaining() at 0 shows that the tick took
// exactly as many.
const QString kEndLine = QStringLiteral("TALVEN:  end");

// The transcript counts from 1, so these are its first three places. One line of the person among
// them is enough to break the streak.
void three_persona_lines(DialogueState& st) {
  for (int i = 1; i <= 3; ++i) st.transcript_lines[i] = QStringLiteral("TALVEN:  Ну?");
}

}  // namespace

class IdleRemarkTest : public QObject {
  Q_OBJECT

 private slots:
  // Kept in memory, the self-use base gives the remarks the file gives, and
  // a change of the file is read at the next remark.
  void the_kept_base_follows_its_file() {
    PersonaFixture f;
    PersonaBases bases;
    f.ctx.bases = &bases;
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    const QList<std::pair<QStringList, QString>> versions = {
        {{QStringLiteral("102Как ты?||Хорошо2"), QStringLiteral("101Ну?||Да1")}, QStringLiteral("TALVEN:  Как ты?")},
        {{QStringLiteral("112Скучаешь?||Нет1")}, QStringLiteral("TALVEN:  Скучаешь?")},
    };
    // The age differs between the two versions, 3600 and then 3599, so the files differ in time as
    // well as in content even though they are written moments apart.
    int age = 3600;
    for (const auto& [lines, said] : versions) {
      f.persona.write_lines(paths::base(3), lines);
      f.persona.age(paths::base(3), age--);
      for (int again = 0; again < 2; ++again) {
        // Without this the phrase said in the first round would be marked as used and the second
        // round could not say it again.
        f.state.clear_used_marks();
        f.draws({0.5, 0.0, 0.0});  // slot 3, d, r
        // One phrase of mood 2 is open in either version, hence a pick of 0 out of 1.
        f.pick(0, 1);
        f.pick(0, 8000);
        IdleRemark(f.ctx);
        QCOMPARE(f.random.remaining(), 0);
        QCOMPARE(f.screen.text10, said);
      }
    }
    // Four remarks but two reads: one for each version of the file, the repeated remark being
    // served from memory.
    QCOMPARE(bases.self_use_reads(), 2);
  }

  void each_phrase_once_per_dialogue() {
    PersonaFixture f;
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(3), {QStringLiteral("102Как ты?||Хорошо2"), QStringLiteral("101Ну?||Да1"),
                                           QStringLiteral("112Скучаешь?||Нет1")});
    // Two phrases of mood 2; the second tick takes the other one, whichever the draw.
    for (const QString& said : {QStringLiteral("TALVEN:  Скучаешь?"), QStringLiteral("TALVEN:  Как ты?")}) {
      f.draws({0.5, 0.0, 0.0});  // slot 3, d, r
      const bool first = said.endsWith(QStringLiteral("Скучаешь?"));
      f.pick(first ? 1 : 0, first ? 2 : 1);
      f.pick(0, 8000);
      f.screen.text1 = QStringLiteral("недописан");
      IdleRemark(f.ctx);
      QCOMPARE(f.random.remaining(), 0);
      QCOMPARE(f.screen.text10, said);
      QVERIFY(f.screen.text1.isEmpty());
    }
    // The code is the three characters in front of the record, and place 1 holds the remark said
    // first.
    QCOMPARE(f.state.transcript_codes[1], QStringLiteral("112"));
    QCOMPARE(f.state.transcript_codes[2], QStringLiteral("102"));
    QVERIFY(f.state.used_mark(1) && f.state.used_mark(3) && !f.state.used_mark(2));
    // None of mood 2 left: mood 1 instead, then nothing at all.
    f.draws({0.5, 0.0, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Ну?"));
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face1c.gif"));
    // A copy of the whole screen, to show that a tick with no phrase left changes neither the text
    // nor the face.
    const ScreenModel before = f.screen;
    // One draw fewer than before: with no phrase open there is nothing to choose among.
    f.draws({0.5, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, before.text10);
    QCOMPARE(f.screen.image10_picture, before.image10_picture);
    QCOMPARE(f.screen.image2_visible, before.image2_visible);
    QCOMPARE(f.log().size(), 3);
    // The history counted moods 2, 2 and 1, and nothing for the last tick.
    QCOMPARE(f.history().mid(0, 2), (QList<int>{1, 2}));
    // The last four entries are the latest moods, newest at the end; the 0 is a place not filled
    // yet.
    QCOMPARE(f.history().mid(12), (QList<int>{0, 2, 2, 1}));
  }

  void only_questions_are_shown_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<QStringList>("suffixes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a question, never decorated") << "Как ты?" << 100 << QStringList{"да?"} << "TALVEN:  Как ты?";
    // The suffix and its chance are the same as in the next row; the prefix chance of 0 is what
    // keeps this one from becoming a question.
    QTest::newRow("a statement stays unsaid") << "Я тут" << 0 << QStringList{"да?"} << "";
    QTest::newRow("a statement with a question suffix")
        << "Я тут" << 100 << QStringList{"да?"} << "TALVEN:  Ну Я тут да?";
    QTest::newRow("a statement with a plain suffix") << "Я тут" << 100 << QStringList{"вот."} << "";
  }

  void only_questions_are_shown() {
    QFETCH(QString, phrase);
    QFETCH(int, prefix);
    QFETCH(QStringList, suffixes);
    QFETCH(QString, shown);
    PersonaFixture f;
    f.character({.prefix = prefix, .suffix = 100});
    f.dominant_slot(2);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(3), {QStringLiteral("101") + phrase + QStringLiteral("||Да1")});
    f.persona.write_lines(paths::base(4), {QStringLiteral("Ну")});
    f.persona.write_lines(paths::base(5), suffixes);
    // Older text on the screen tells a remark left unsaid, which must not touch it, from one that
    // blanks it.
    f.screen.text10 = QStringLiteral("Человек: раньше");
    f.draws({0.5, 0.0, 0.0, 0.0});  // slot, d, r, k
    // A question draws nothing for decoration. A statement takes four more draws when the prefix
    // chance is above 0 and two when it is 0.
    if (!phrase.endsWith(u'?')) f.repeat(0.0, prefix > 0 ? 4 : 2);
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, shown.isEmpty() ? QStringLiteral("Человек: раньше") : shown);
    QCOMPARE(f.log(), shown.isEmpty() ? QStringList{} : QStringList{shown});
    // Said or not, it is marked and its mood counted.
    QVERIFY(f.state.used_mark(1));
    QCOMPARE(f.history().last(), 1);
  }

  void silence_before_any_turn_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("r");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("ends");
    // With a talk chance of 0 no r is below it, so words are out in the three rows. An r of 1 is
    // above it and gives the face alone: slot 5 goes with mood 4, hence face4c.
    QTest::newRow("r above 0: the face of the drawn mood") << 5 << 1 << "Person/face4c.gif" << false;
    QTest::newRow("r equal to the talk chance: nothing") << 5 << 0 << "" << false;
    QTest::newRow("slot 1: the end without words") << 1 << 0 << "" << true;
  }

  void silence_before_any_turn() {
    QFETCH(int, slot);
    QFETCH(int, r);
    QFETCH(QString, face);
    QFETCH(bool, ends);
    PersonaFixture f;
    f.dominant_slot(slot);
    f.persona.write_lines(paths::base(3), {QStringLiteral("103Ну и?||Да1")});
    QCOMPARE(f.state.current_talk_chance, 0);  // no turn or opening remark computed it yet
    f.draws({0.5, 0.0});
    f.pick(r, 100);
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.image10_picture, face);
    QCOMPARE(f.screen.image2_visible, !face.isEmpty());
    QCOMPARE(f.log(), ends ? QStringList{kEndLine} : QStringList{});
    QCOMPARE(f.screen.text10, ends ? kEndLine : QString());
    QCOMPARE(f.screen.text1_enabled, !ends);
    QCOMPARE(f.timers.enabled(TimerId::Timer2), ends);
    // The phrase was not said, so it stays free for a later tick.
    QVERIFY(!f.state.used_mark(1));
  }

  // The text-only mode shows no faces: the face alone is said in words instead of nothing.
  void face_alone_in_words_in_the_text_only_mode() {
    PersonaFixture f;
    f.settings(1, QStringLiteral("Маша"));
    // Slot 5 goes with mood 4, the face the previous test shows as face4c; here the words between
    // asterisks take its place.
    f.dominant_slot(5);
    f.draws({0.5, 0.0});
    f.pick(1, 100);
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  *сердито хмурится*"));
    QVERIFY(f.screen.text10_visible);
    QVERIFY(!f.screen.image2_visible);
    // The words for the face stay on the screen: neither the log nor the transcript receives them,
    // so they cannot count towards a streak of persona lines.
    QVERIFY(f.log().isEmpty());
    QCOMPARE(f.state.transcript_lines[1], QString());
  }

  void streak_of_three_remarks_data() {
    QTest::addColumn<bool>("person_between");
    QTest::addColumn<int>("d");
    QTest::addColumn<bool>("ends");
    QTest::newRow("three persona lines, d 2: the end") << false << 2 << true;
    QTest::newRow("three persona lines, d 1: mood 3") << false << 1 << false;
    QTest::newRow("a line of the person among them: mood 3") << true << 2 << false;
  }

  void streak_of_three_remarks() {
    QFETCH(bool, person_between);
    QFETCH(int, d);
    QFETCH(bool, ends);
    PersonaFixture f;
    // Slot 4 would never end the talk by itself, so an end in this test can come from the streak
    // alone.
    f.dominant_slot(4);
    f.state.current_talk_chance = 0;
    three_persona_lines(f.state);
    if (person_between) f.state.transcript_lines[2] = QStringLiteral("Человек: ну");
    f.draws({0.5});
    f.pick(d, 5);
    f.pick(50, 100);  // silent: r is not below the talk chance
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    // The streak turns the drawn slot 4 into slot 1; without it the 4 stays and mood 3 shows its
    // face.
    QCOMPARE(f.state.work_number, ends ? 1 : 4);
    QCOMPARE(f.log(), ends ? QStringList{kEndLine} : QStringList{});
    QCOMPARE(f.screen.image10_picture, ends ? QString() : QStringLiteral("Person/face3c.gif"));
    QCOMPARE(f.timers.enabled(TimerId::Timer2), ends);
  }

  void farewell_data() {
    QTest::addColumn<QStringList>("farewells");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("code");
    // The code of a farewell is the first five characters of its line, the space included: «До
    // встречи» gives «До вс». The word end follows the farewell with no space between.
    QTest::newRow("farewell of mood 2") << QStringList{"Пока!1", "До встречи, _name_!2"}
                                        << "TALVEN:  До встречи, Маша!end"
                                        << "Person/face2c.gif"
                                        << "До вс";
    // A farewell of another mood is not taken instead: «Пока!1» stays unsaid although it is there,
    // and the bare end is shown with face1c.
    QTest::newRow("none of mood 2") << QStringList{"Пока!1"} << "TALVEN:  end"
                                    << "Person/face1c.gif"
                                    << "";
  }

  void farewell() {
    QFETCH(QStringList, farewells);
    QFETCH(QString, text10);
    QFETCH(QString, face);
    QFETCH(QString, code);
    PersonaFixture f;
    // Half the weight ends the talk, half is joy: the farewell's mood comes from a second draw.
    for (int k = 1; k <= 9; ++k) f.state.mood_chances[k] = 0;
    f.state.mood_chances[1] = 500000;
    f.state.mood_chances[3] = 1000000;
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(7), farewells);
    // 0.1 lies in the first half of the weight and gives slot 1, which ends the talk; 0.9 lies in
    // the second half and gives slot 3, so a farewell of mood 2 is looked for.
    f.draws({0.1, 0.0, 0.0, 0.9});  // slot 1, d, r, the second slot 3
    // A line is drawn when there is a farewell of mood 2. Scripting this pick in the other row as
    // well would leave a draw over and fail the check below.
    if (!code.isEmpty()) f.pick(0, 1);
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, text10);
    QVERIFY(f.screen.text10_visible);
    QCOMPARE(f.screen.image10_picture, face);
    QCOMPARE(f.log(), QStringList{text10});
    // A bare end is logged and shown but does not enter the transcript; a farewell with words
    // does, together with its code.
    QCOMPARE(f.state.transcript_lines[1], code.isEmpty() ? QString() : text10);
    QCOMPARE(f.state.transcript_codes[1], code);
    QVERIFY(!f.screen.text1_enabled);
    QVERIFY(f.timers.enabled(TimerId::Timer2));
    QVERIFY(f.timers.enabled(TimerId::Timer5));  // re-armed all the same
  }

  void disabled_window_only_empties_the_entry() {
    PersonaFixture f;
    f.screen.window_enabled = false;
    f.screen.text1 = QStringLiteral("недописан");
    IdleRemark(f.ctx);
    QVERIFY(f.screen.text1.isEmpty());
    // No timer is touched at all, not even the silence timer that the other ticks set again at
    // their end.
    QVERIFY(f.timers.log.isEmpty());
    QCOMPARE(f.random.drawn(), 0);
  }

  void missing_bases_are_reported() {
    PersonaFixture f;
    for (int n : {3, 4, 5}) f.persona.remove(paths::base(n));
    f.dominant_slot(2);
    f.state.current_talk_chance = 100;
    f.draws({0.5, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    // The messages are narrowed to the self-use base, the one this tick cannot do without, and a
    // single report of it is expected.
    QCOMPARE(f.problems.take_new().filter(paths::base(3)).size(), 1);
  }

  void no_mark_cap() {
    PersonaFixture f;
    // These lines are all of mood 1 and slot 3 asks for mood 2, so the tick has to get past 150000
    // records to reach the one that fits.
    QStringList lines(150000, QStringLiteral("101Да?||Да1"));
    lines.append(QStringLiteral("102Последняя?||Да1"));
    f.persona.write_lines(paths::base(3), lines);
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    f.draws({0.5, 0.0, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Последняя?"));
    // The mark is kept under the line number itself, here 150001, so the marks have to grow with
    // the base.
    QVERIFY(f.state.used_mark(150001));
  }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so they need no display; the screen
// here is a plain model.
QTEST_GUILESS_MAIN(IdleRemarkTest)
#include "tst_idle_remark.moc"
