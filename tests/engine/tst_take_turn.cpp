// Whole turns: entry handlers, the screen, the dialogue log, the transcript,
// the history file and the timers, driven by scripted draws.
#include <QTest>

#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Draws of a turn whose search finds nothing on an empty phrase base.
constexpr int kShutGates = 8;

// Fills slot 1 as if the persona had already greeted, so the person's first words land in slot 2
// and complete the opening exchange, which ends without an answer. The code "10" has no mood
// digit, unlike the "101" and "102" that turns store.
void set_opening_remark(PersonaFixture& f) {
  f.state.transcript_lines[1] = QStringLiteral("TALVEN:  Привет!");
  f.state.transcript_codes[1] = QStringLiteral("10");
}

}  // namespace

// Qt Test runs the private slots as separate tests and feeds a slot from the one of the same name
// ending in _data. The turn tests script their draws in the exact order in which a turn consumes
// them, so a changed order in the engine shifts values onto the wrong decisions. A remaining() of
// 0 shows that no scripted draw was left over.
class TakeTurnTest : public QObject {
  Q_OBJECT

 private slots:
  void blank_entry_counts_the_mood_and_still_answers() {
    PersonaFixture f;
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(6), {QStringLiteral("Понятно.1")});
    // Blanks count as an empty entry: the log and slot 1 then hold the persona's line alone, while
    // the clicked mood 3 still reaches the history.
    f.screen.text1 = QStringLiteral("   ");
    f.repeat(kShut, kShutGates);
    f.draws({0.9, 0.5, 0.0, 0.0});  // stock: g above the face-only share, slot, line 1, h
    f.draws({0.5, 0.5});            // prefix and suffix chances, both 0
    f.pick(0, 8000);
    OnSmiley(f.ctx, 3);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.log(), QStringList{QStringLiteral("TALVEN:  Понятно.")});
    QCOMPARE(f.state.transcript_lines[1], QStringLiteral("TALVEN:  Понятно."));
    QCOMPARE(f.state.transcript_codes[1], QStringLiteral("101"));
    QVERIFY(f.state.transcript_lines[2].isEmpty());
    // The person's mood 3 counted, the sum of 1 lifted to all 4, then the persona's mood 1 counted.
    QCOMPARE(f.history(), (QList<int>{5, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 3, 0, 0, 0, 1}));
  }

  void blank_entry_shows_the_persons_face_when_there_is_no_answer() {
    PersonaFixture f;
    set_opening_remark(f);
    f.state.transcript_lines[2] = QStringLiteral("Человек: Здравствуй");
    f.screen.text1 = QString();
    f.pick(0, 8000);
    // Slots 1 and 2 are already filled and the entry is blank, so no draws for an answer are
    // scripted. The click on mood 3 ends in face3h.gif on both pictures instead of a spoken line.
    OnSmiley(f.ctx, 3);
    // A blank entry adds no line, so this is still the opening exchange.
    QVERIFY(!f.screen.text10_visible);
    QVERIFY(f.screen.image2_visible);
    QCOMPARE(f.screen.image2_picture, QStringLiteral("Person/face3h.gif"));
    QCOMPARE(f.screen.image1_picture, QStringLiteral("Person/face3h.gif"));
    QVERIFY(f.log().isEmpty());
    QVERIFY(f.state.transcript_lines[3].isEmpty());
  }

  void opening_exchange_gets_no_answer() {
    PersonaFixture f;
    set_opening_remark(f);
    f.screen.text1 = QStringLiteral("  Здравствуй ");
    f.pick(0, 8000);     // end of the turn
    f.pick(1234, 2000);  // the key handler
    OnEntryKey(f.ctx, kEnterKey);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("Человек: Здравствуй"));
    QCOMPARE(f.log(), QStringList{QStringLiteral("Человек: Здравствуй")});
    QCOMPARE(f.state.transcript_lines[2], QStringLiteral("Человек: Здравствуй"));
    QCOMPARE(f.state.transcript_codes[2], QStringLiteral("101"));
    QCOMPARE(f.screen.transcript_boxes[2], QStringLiteral("Человек: Здравствуй"));
    // Enter counts as mood 1, once in the first counter and once at the end of the person's tail.
    // No answer follows, so the counters stay at 1 and 0 and are not lifted to 4.
    QCOMPARE(f.history(), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
    QVERIFY(f.screen.text1.isEmpty());
    QVERIFY(!f.timers.enabled(TimerId::Timer3));
    QVERIFY(f.timers.enabled(TimerId::Timer5));
    // Both draws set this timer and the key handler's comes last: 10000 + 1234 replaces the 8000 +
    // 0 from the end of the turn.
    QCOMPARE(f.timers.interval(TimerId::Timer5), 11234);
  }

  void silence_timer_intervals() {
    PersonaFixture f;
    // 1999 is the highest value below 2000, so this pins the upper end of the key handler's range:
    // 10000 + 1999 = 11999.
    f.pick(1999, 2000);
    OnEntryKey(f.ctx, 'a');  // any key but Enter takes no turn
    // The order is part of the check: both timers stop first, the interval is set while Timer5 is
    // off, and only then does it start.
    QCOMPARE(f.timers.log, (QStringList{"Timer3 off", "Timer5 off", "Timer5 11999", "Timer5 on"}));
    QVERIFY(f.log().isEmpty());

    set_opening_remark(f);
    f.screen.text1 = QStringLiteral("Ага");
    f.pick(7999, 8000);
    OnSmiley(f.ctx, 2);
    QCOMPARE(f.random.remaining(), 0);
    // After a click no key handler follows, so the value from the end of the turn stands: 8000 +
    // 7999, the top of that range.
    QCOMPARE(f.timers.interval(TimerId::Timer5), 15999);
    QCOMPARE(f.state.transcript_codes[2], QStringLiteral("102"));
  }

  void taught_reply_is_shown_logged_and_counted() {
    PersonaFixture f;
    f.character({.threshold = 100});
    f.dominant_slot(3);
    // A record is three digits, the phrase, "||" and the replies parted by "|", each closing with
    // its mood digit. The 2 of the chosen reply comes back below as face2c.gif, as the code "102"
    // and as the newest mood in the history.
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2|Плохо8")});
    // Counters of 10 are not lifted, so each mood adds exactly one. The differing tail values show
    // that the oldest mood drops out at the front and the newest enters at the end.
    f.history({10, 10, 10, 10, 10, 10, 10, 10, 4, 1, 2, 3, 5, 6, 7, 8});
    f.screen.text1 = QStringLiteral("Как дела");
    f.draws({0.0});            // gate of pass 1
    f.draws({0.5, 0.0, 0.5});  // slot, the one eligible reply, h
    f.draws({0.5, 0.5});       // prefix and suffix chances, both 0
    f.pick(0, 8000);
    f.pick(0, 2000);
    OnEntryKey(f.ctx, kEnterKey);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Хорошо!"));
    QVERIFY(f.screen.text10_visible);
    QVERIFY(!f.screen.image2_visible);
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face2c.gif"));
    QCOMPARE(f.log(), (QStringList{"Человек: Как дела", "TALVEN:  Хорошо!"}));
    QCOMPARE(f.state.transcript_lines[2], QStringLiteral("TALVEN:  Хорошо!"));
    QCOMPARE(f.state.transcript_codes[2], QStringLiteral("102"));
    // The tail example: the person's 1 after (4, 1, 2, 3), then the persona's 2 after (5, 6, 7, 8).
    QCOMPARE(f.history(), (QList<int>{11, 11, 10, 10, 10, 10, 10, 10, 1, 2, 3, 1, 6, 7, 8, 2}));
    // The gathered replies and the answer text are emptied before the turn is over, so nothing of
    // this answer is carried into the next one.
    QVERIFY(f.state.reply_parts.isEmpty());
    QVERIFY(f.state.answer_text.isEmpty());
  }

  void farewell_ends_the_conversation_in_words() {
    PersonaFixture f;
    f.character({.threshold = 100});
    f.dominant_slot(2);
    // The closing digit 0 makes this reply a farewell: it is not counted as a mood and it ends the
    // conversation. The script below holds no prefix or suffix chances, since a farewell draws
    // none.
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Пока||До свидания, _name_0")});
    f.history({10, 10, 10, 10, 10, 10, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0});
    f.screen.text1 = QStringLiteral("Пока");
    f.draws({0.0, 0.5, 0.0, 0.99});  // gate, slot, the farewell, h
    f.pick(0, 8000);
    OnSmiley(f.ctx, 1);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("До свидания, Маша end"));
    QVERIFY(f.screen.text10_visible);
    QCOMPARE(f.log(), (QStringList{"Человек: Пока", "До свидания, Маша end"}));
    QVERIFY(!f.screen.text1_enabled);
    QVERIFY(f.timers.enabled(TimerId::Timer2));
    QVERIFY(f.timers.enabled(TimerId::Timer5));  // still re-armed
    // The person's line took slot 1. The farewell goes to the screen and the log but not into the
    // transcript, so slot 2 stays empty.
    QVERIFY(f.state.transcript_lines[2].isEmpty());
    // Only the person's mood is counted.
    QCOMPARE(f.history(), (QList<int>{11, 10, 10, 10, 10, 10, 10, 10, 0, 0, 0, 1, 0, 0, 0, 0}));
  }

  void face_only_farewell_ends_the_conversation_without_words() {
    PersonaFixture f;
    f.character({.threshold = 100});
    f.dominant_slot(2);
    // Only a blank stands between "||" and the 0, so this farewell has no words: the text stays
    // hidden, a face is shown, and the log still records the end.
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Пока|| 0")});
    f.screen.text1 = QStringLiteral("Пока");
    f.draws({0.0, 0.5, 0.0, 0.5});
    f.pick(0, 8000);
    OnSmiley(f.ctx, 1);
    QCOMPARE(f.random.remaining(), 0);
    QVERIFY(!f.screen.text10_visible);
    QVERIFY(f.screen.image2_visible);
    QCOMPARE(f.log(), (QStringList{"Человек: Пока", "TALVEN:  end"}));
    QVERIFY(!f.screen.text1_enabled);
    QVERIFY(f.timers.enabled(TimerId::Timer2));
  }

  void question_answer_gets_no_prefix_and_only_the_first_name_is_replaced() {
    PersonaFixture f;
    // At 100 a prefix or suffix would be certain if its chance were drawn, so the plain answer
    // below shows that the question itself holds them back.
    f.character({.prefix = 100, .suffix = 100});
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(4), {QStringLiteral("Ну")});
    f.persona.write_lines(paths::base(5), {QStringLiteral("вот.")});
    f.persona.write_lines(paths::base(6), {QStringLiteral("_name_, а как _name_ живёт?1")});
    f.screen.text1 = QStringLiteral("Привет");
    f.repeat(kShut, kShutGates);
    f.draws({0.9, 0.5, 0.0, 0.0});  // stock answer; no prefix draws follow
    f.pick(0, 8000);
    OnSmiley(f.ctx, 1);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Маша, а как _name_ живёт?"));
    QCOMPARE(f.log().last(), QStringLiteral("TALVEN:  Маша, а как _name_ живёт?"));
  }

  void missing_files_are_reported_once_and_act_empty() {
    PersonaFixture f;
    for (int n : {1, 4, 5, 6, 8}) f.persona.remove(paths::base(n));
    f.persona.remove(paths::kHistory);
    f.character({.threshold = 100, .prefix = 100});
    f.dominant_slot(2);
    // The second turn meets the same missing files on the same fixture, which is what shows that a
    // report is not repeated.
    for (int turn = 0; turn < 2; ++turn) {
      f.screen.text1 = QStringLiteral("Привет");
      // A gate that opens on an empty base has nothing to take, so the search goes through the
      // same eight draws as with shut gates and then falls to the stock answer.
      f.repeat(0.0, kShutGates);      // every gate opens on an empty base
      f.draws({0.9, 0.5, 0.0, 0.0});  // no stock line: the face alone
      f.pick(0, 8000);
      OnSmiley(f.ctx, 1);
      QCOMPARE(f.random.remaining(), 0);
    }
    QVERIFY(!f.screen.text10_visible);
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face1c.gif"));
    // The file is made whole by the first update and then counts both moods of both turns.
    QCOMPARE(f.history(), (QList<int>{7, 4, 4, 4, 4, 4, 4, 4, 0, 0, 1, 1, 0, 0, 1, 1}));
    const QStringList messages = f.problems.take_new();
    for (const QString& file : {paths::base(1), paths::base(6), paths::base(8), paths::kHistory})
      QCOMPARE(messages.filter(file).size(), 1);
  }

  void name_substitution_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("first only") << "_name_ и _name_"
                                << "Маша"
                                << "Маша и _name_";
    QTest::newRow("no placeholder") << "Привет!"
                                    << ""
                                    << "Привет!";
    // Without a name the placeholder takes its comma and blank along; removing the placeholder
    // alone would leave "Привет, !". The comma goes on whichever side it stands, and between two
    // words one blank remains.
    QTest::newRow("no name, comma before") << "Привет, _name_!"
                                           << ""
                                           << "Привет!";
    QTest::newRow("no name, comma after") << "_name_, как дела?"
                                          << ""
                                          << "как дела?";
    QTest::newRow("no name, blanks around") << "Ну что _name_ скажешь?"
                                            << ""
                                            << "Ну что скажешь?";
    QTest::newRow("no name, at the end") << "Пока _name_"
                                         << ""
                                         << "Пока";
  }
  void name_substitution() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(NameSubstitution(text, name), result);
  }
};

// No GUI application is needed, because the screen and the timers are fixture objects whose fields
// the tests read directly.
QTEST_GUILESS_MAIN(TakeTurnTest)
#include "tst_take_turn.moc"
