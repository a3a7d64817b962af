// What the person reads for the dialogue's lines, and the persona waiting
// while a message is open: the shell's own decisions, without a window.
#include <QTest>

#include "common/mood.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "shell/dialogue_shell.h"
#include "shell/shown_text.h"

using namespace talven;
using namespace talven::testing;

// Table rows pin down shown_line, the text step that turns a stored line into what the person
// reads. The later methods drive a DialogueShell over a PersonaFixture: they set the fixture's
// screen, timers, base files and draws, call the shell, and then compare what it left there. The
// stored text and the shown text are compared separately, because the shell must change the second
// and leave the first alone.
class ShownTextTest : public QObject {
  Q_OBJECT

 private slots:
  void shown_line_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("farewell");
    QTest::addColumn<QString>("shown");
    // The capital is put on the first letter after the prefix and its two blanks. The rows below
    // set its limits: the person's own line, a face in asterisks, a digit and a bare prefix come
    // back unchanged.
    QTest::newRow("a taught question in small letters")
        << "TALVEN:  ну что, признавайся?" << false << "TALVEN:  Ну что, признавайся?";
    QTest::newRow("ё") << "TALVEN:  ёлки!" << false << "TALVEN:  Ёлки!";
    QTest::newRow("the person's line as typed") << "Человек: привет" << false << "Человек: привет";
    QTest::newRow("a face in words") << "TALVEN:  *молча улыбается*" << false << "TALVEN:  *молча улыбается*";
    QTest::newRow("a digit first") << "TALVEN:  5 минут" << false << "TALVEN:  5 минут";
    QTest::newRow("the prefix alone") << "TALVEN:  " << false << "TALVEN:  ";
    QTest::newRow("empty") << "" << false << "";
    // A reply's farewell arrives without the prefix, so the expected text gains it, while the
    // closing "end" and the blank before it go.
    QTest::newRow("a reply's farewell") << "Пока! end" << true << "TALVEN:  Пока!";
    QTest::newRow("an idle farewell") << "TALVEN:  пока, до встречи!end" << true << "TALVEN:  Пока, до встречи!";
    QTest::newRow("the end without a farewell") << "TALVEN:  end" << true << "TALVEN:  *уходит, не прощаясь*";
    // Just the last three letters are cut, and once: "Weekendend" becomes "Weekend", not "Week".
    // The next row has the same ending with the flag false, so the flag decides and not the
    // spelling.
    QTest::newRow("a farewell word ending in end") << "TALVEN:  Weekendend" << true << "TALVEN:  Weekend";
    QTest::newRow("not the farewell: end stays") << "TALVEN:  Weekend" << false << "TALVEN:  Weekend";
  }
  void shown_line() {
    QFETCH(QString, line);
    QFETCH(bool, farewell);
    QFETCH(QString, shown);
    QCOMPARE(talven::shown_line(line, farewell), shown);
  }

  void every_mood_has_its_words() {
    QStringList seen;
    // The upper bound is included, so kMoodCount + 1 texts are checked, mood 0 among them, and no
    // two may be equal. The index 9 lies past the range and gives an empty text.
    for (int mood = 0; mood <= kMoodCount; ++mood) {
      const QString words = mood_in_words(mood);
      QVERIFY2(words.startsWith(u'*') && words.endsWith(u'*') && words.size() > 2, qPrintable(words));
      QVERIFY(!seen.contains(words));
      seen << words;
    }
    QVERIFY(mood_in_words(9).isEmpty());
  }

  // The line the conversation ended with reads as the persona's; the dialogue keeps it.
  void farewell_is_noted_once_the_conversation_has_ended() {
    PersonaFixture f;
    DialogueShell shell(f.ctx);
    f.screen.text10 = QStringLiteral("TALVEN:  пока!end");
    f.screen.transcript_boxes[1] = QStringLiteral("Человек: ну пока");
    f.screen.transcript_boxes[2] = f.screen.text10;
    // Before the end the same text is an ordinary line.
    QCOMPARE(shell.Shown().speech, QStringLiteral("TALVEN:  Пока!end"));
    // A disabled entry box is how the shell sees that the conversation has ended; nothing else
    // changes between the two calls of Shown().
    f.screen.text1_enabled = false;
    const ShownDialogue shown = shell.Shown();
    QCOMPARE(shown.speech, QStringLiteral("TALVEN:  Пока!"));
    QCOMPARE(shown.transcript[1], QStringLiteral("Человек: ну пока"));
    QCOMPARE(shown.transcript[2], QStringLiteral("TALVEN:  Пока!"));
    QCOMPARE(f.screen.transcript_boxes[2], QStringLiteral("TALVEN:  пока!end"));
  }

  void persona_waits_while_a_message_is_open() {
    PersonaFixture f;
    DialogueShell shell(f.ctx);
    f.timers.enable(TimerId::Timer3);
    f.persona.write_lines(paths::base(2), {QStringLiteral("Привет!1")});
    f.screen.text1 = QStringLiteral("недописанное");
    // Copied after Timer3 was enabled, so that entry is in both lists and any difference would
    // come from the calls below.
    const QStringList timers_before = f.timers.log;
    shell.set_message_open(true);
    QVERIFY(shell.persona_waits());
    shell.OpeningTimer();
    shell.SilenceTimer();
    QVERIFY(!shell.EntryKey('a'));
    QVERIFY(!shell.EntryKey(kEnterKey));
    QVERIFY(!shell.Smiley(2));
    // No draw, no line, no timer touched, and what was typed stays.
    QCOMPARE(f.random.drawn(), 0);
    QVERIFY(f.log().isEmpty());
    QCOMPARE(f.timers.log, timers_before);
    QVERIFY(f.timers.enabled(TimerId::Timer3));
    QCOMPARE(f.screen.text1, QStringLiteral("недописанное"));

    shell.set_message_open(false);
    f.dominant_slot(2);
    f.draws({0.5, 0.5, 0.0});  // slot, the remark, r
    f.pick(0, 8000);
    shell.OpeningTimer();
    // The final 1 of the base line "Привет!1" belongs to the record and is not spoken. The same
    // timer call said nothing while the message was open.
    QCOMPARE(f.log(), QStringList{QStringLiteral("TALVEN:  Привет!")});
  }
};

QTEST_MAIN(ShownTextTest)
#include "tst_shown_text.moc"
