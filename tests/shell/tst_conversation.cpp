// One conversation through the main window, from the start-up step to an
// idle remark, on scripted draws and a fixed date: the dialogue log and the
// relationship history must come out byte for byte.
#include <QTest>

#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

namespace {

// A persona whose character knows only mood 1, matches only whole phrases
// and always talks; one opening remark, one taught phrase, one phrase it may
// ask on its own, one keyword.
void write_persona(const TempPersona& p) {
  QStringList character;
  for (int w : {0, 1000, 0, 0, 0, 0, 0, 0, 0}) character << number_item_text(w);
  for (int v : {0, 100, 100, 50}) character << number_item_text(v);  // face only, threshold, talk, person's weight
  character << QStringLiteral("14.02.24") << number_item_text(0) << number_item_text(0);
  p.write_lines(paths::kCharacter, character);
  p.write_numbers(paths::kHistory, QList<int>(16, 0));
  p.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
  p.write_lines(paths::base(0), {});
  p.write_lines(paths::base(1), {QStringLiteral("101Как дела?||Отлично, _name_!1|Хорошо!2")});
  p.write_lines(paths::base(2), {QStringLiteral("Привет, _name_!1")});
  p.write_lines(paths::base(3), {QStringLiteral("111Ты любишь музыку?||Да!1")});
  for (int n : {4, 5, 7}) p.write_lines(paths::base(n), {});
  p.write_lines(paths::base(6),
                {QStringLiteral("Понятно.1"), QStringLiteral("Вот как, _name_...1"), QStringLiteral("Здорово!2")});
  p.write_lines(paths::base(8), {QStringLiteral("скучно8")});
}

// Every key typed into the entry box re-arms the silence timer with one draw.
void keys(ScriptedRandom& r, const QString& typed) {
  for (qsizetype i = 0; i < typed.size(); ++i) r.push_pick(100, 2000);
}

}  // namespace

class ConversationTest : public QObject {
  Q_OBJECT

 private slots:
  void scripted_conversation() {
    ShellFixture f;
    write_persona(f.persona);
    ScriptedRandom r;
    f.random = &r;
    MainWindow& w = f.open();

    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    QCOMPARE(r.reseeds(), 1);

    // The opening remark: slot of mood 1, the only remark, talks, silence.
    r.push(0.0);
    r.push_pick(0, 1);
    r.push(0.0);
    r.push_pick(500, 8000);
    w.tick(TimerId::Timer3);
    QCOMPARE(w.timers().interval(TimerId::Timer5), 8500);

    // The first line after the opening remark gets no answer.
    keys(r, QStringLiteral("Привет!"));
    r.push_pick(0, 8000);     // end of the turn
    r.push_pick(1000, 2000);  // the Enter key
    f.type(QStringLiteral("Привет!\n"));
    QCOMPARE(w.timers().interval(TimerId::Timer5), 11000);

    // The taught phrase, matched whole in the first pass; its mood-1 reply.
    keys(r, QStringLiteral("Как дела?"));
    r.push(0.0);           // first pass runs
    r.push(0.0);           // slot of mood 1
    r.push_pick(0, 1);     // the one reply of that mood
    r.push(0.0);           // said, not only shown as a face
    r.push(0.99);          // no prefix
    r.push(0.99);          // no suffix
    r.push_pick(0, 8000);  // end of the turn
    r.push_pick(1999, 2000);
    f.type(QStringLiteral("Как дела?\n"));

    // Smiley 3, but the keyword says 8 and the draw settles on 8; nothing is
    // taught for it, so a stock answer of mood 1 follows.
    keys(r, QStringLiteral("Мне скучно"));
    r.push_pick(7, 8);  // the person's mood
    for (int pass = 0; pass < 8; ++pass) r.push(0.0);
    r.push(0.0);            // the word sets: own mood, free order
    r.push(0.0);            // the word sets: another mood
    r.push_pick(50, 100);   // words, not the face alone
    r.push(0.0);            // slot of mood 1
    r.push_pick(1, 2);      // the second answer of mood 1
    r.push(0.0);            // said
    r.push(0.99);           // no prefix
    r.push(0.99);           // no suffix
    r.push_pick(42, 8000);  // end of the turn
    f.type(QStringLiteral("Мне скучно"));
    f.click(QStringLiteral("Command3"));
    QCOMPARE(w.timers().interval(TimerId::Timer5), 8042);
    QCOMPARE(w.screen().image1_picture, QStringLiteral("Person/face8h.gif"));

    // Silence: the persona asks the phrase it may use, once per dialogue.
    r.push(0.0);           // slot of mood 1
    r.push_pick(0, 5);     // interest
    r.push(0.0);           // talks
    r.push_pick(0, 1);     // the one phrase
    r.push_pick(7, 8000);  // silence again
    w.tick(TimerId::Timer5);
    r.push(0.0);
    r.push_pick(0, 5);
    r.push(0.0);
    r.push_pick(9, 8000);
    w.tick(TimerId::Timer5);
    QCOMPARE(w.timers().interval(TimerId::Timer5), 8009);
    QCOMPARE(r.remaining(), 0);
    QVERIFY(!r.overdrawn());

    const QStringList said = {
        QStringLiteral("TALVEN:  Привет, Маша!"),     QStringLiteral("Человек: Привет!"),
        QStringLiteral("Человек: Как дела?"),         QStringLiteral("TALVEN:  Отлично, Маша!"),
        QStringLiteral("Человек: Мне скучно"),        QStringLiteral("TALVEN:  Вот как, Маша..."),
        QStringLiteral("TALVEN:  Ты любишь музыку?"),
    };
    QCOMPARE(f.persona.bytes(paths::kDialogueLog), cp1251_lines(said));
    for (int i = 0; i < said.size(); ++i) QCOMPARE(f.text(QStringLiteral("Text%1").arg(i + 2)), said[i]);
    QVERIFY(f.text(QStringLiteral("Text9")).isEmpty());
    QCOMPARE(w.state().transcript_codes[3], QStringLiteral("101"));
    QCOMPARE(w.state().transcript_codes[5], QStringLiteral("108"));
    QCOMPARE(w.state().transcript_codes[7], QStringLiteral("111"));
    QCOMPARE(f.text(QStringLiteral("Text10")), QStringLiteral("TALVEN:  Ты любишь музыку?"));

    // Counted: the remark (1), the person's 1 and 1, then the limits lift
    // every count to 4; the reply (1), the person's 8, the stock answer (1)
    // and the asked phrase (1). The persona's last four moods are all 1.
    LineWriter history;
    for (int n : {7, 4, 4, 4, 4, 4, 4, 5, 0, 1, 1, 8, 1, 1, 1, 1}) history.number(n);
    QCOMPARE(f.persona.bytes(paths::kHistory), history.bytes());
  }
};

QTEST_MAIN(ConversationTest)
#include "tst_conversation.moc"
