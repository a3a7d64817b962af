// The opening remark of a dialogue (Timer3), driven by scripted draws.
#include <QTest>

#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "initiative/remarks.h"

using namespace talven;
using namespace talven::testing;

// Drives OpeningRemark with a script of random draws and compares what it leaves in the screen
// model, the log, the transcript, the mood history and the timers. A test builds its own
// PersonaFixture, sets the dominant slot and the lines of base 2, and queues the draws in the
// order the remark takes them, so a changed order of draws in the program breaks these scripts.
// Where remaining() is compared with 0, no queued draw may be left over. The two table tests vary
// the talk chance and the choice of line.
class OpeningRemarkTest : public QObject {
  Q_OBJECT

 private slots:
  void greeting_with_the_name() {
    PersonaFixture f;
    // The mood is one less than the slot: slot 3 gives mood 2, so the second line is chosen and
    // the line of mood 1 is passed over.
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(2), {QStringLiteral("Здравствуй!1"), QStringLiteral("Привет, _name_!2")});
    f.draws({0.5, 0.0, 0.5});  // slot 3, the one line of mood 2, r
    f.pick(100, 8000);
    OpeningRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Привет, Маша!"));
    QVERIFY(f.screen.text10_visible);
    QVERIFY(!f.screen.image2_visible);
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face2c.gif"));
    QCOMPARE(f.log(), QStringList{QStringLiteral("TALVEN:  Привет, Маша!")});
    QCOMPARE(f.state.transcript_lines[1], QStringLiteral("TALVEN:  Привет, Маша!"));
    QCOMPARE(f.state.transcript_codes[1], QStringLiteral("10"));
    // The second item counts mood 2 once, and the last item holds the mood just used.
    QCOMPARE(f.history(), (QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
    QVERIFY(!f.timers.enabled(TimerId::Timer3));
    QVERIFY(f.timers.enabled(TimerId::Timer5));
    // The queued pick of 100 out of 8000 becomes 8000 + 100 = 8100.
    QCOMPARE(f.timers.interval(TimerId::Timer5), 8100);
    // At most once per dialogue.
    OpeningRemark(f.ctx);
    QCOMPARE(f.log().size(), 1);
  }

  void key_press_in_the_first_seconds_prevents_it() {
    PersonaFixture f;
    f.persona.write_lines(paths::base(2), {QStringLiteral("Привет!1")});
    // The only draw queued for the key press and the remark together.
    f.pick(0, 2000);
    // An ordinary key, not Enter: starting to type is enough, no line has to be sent.
    OnEntryKey(f.ctx, 'x');
    OpeningRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QVERIFY(f.log().isEmpty());
    QVERIFY(f.state.transcript_lines[1].isEmpty());
  }

  void disabled_window_waits() {
    PersonaFixture f;
    f.screen.window_enabled = false;
    OpeningRemark(f.ctx);
    // Timer3 stays on with no timer call recorded, so the remark can still come at a later tick.
    QVERIFY(f.timers.enabled(TimerId::Timer3));
    QVERIFY(f.timers.log.isEmpty());
  }

  // The remark is spoken when r is less than the talk chance: 99 passes at 100, while 50 at 50 and
  // 0 at 0 do not.
  void talk_chance_data() {
    QTest::addColumn<int>("talk");
    QTest::addColumn<int>("text_only");
    QTest::addColumn<int>("r");
    QTest::addColumn<bool>("speaks");
    QTest::newRow("100 always speaks") << 100 << 0 << 99 << true;
    QTest::newRow("r equal to the talk chance: the face") << 50 << 0 << 50 << false;
    QTest::newRow("0 never speaks, shows the face") << 0 << 0 << 0 << false;
    QTest::newRow("0 in text-only mode: the face in words") << 0 << 1 << 0 << false;
  }

  void talk_chance() {
    QFETCH(int, talk);
    QFETCH(int, text_only);
    QFETCH(int, r);
    QFETCH(bool, speaks);
    PersonaFixture f;
    f.settings(text_only, QStringLiteral("Маша"));
    f.state.talk_chance = talk;
    f.dominant_slot(7);  // mood 6 weighs on neither side: the talk chance stays as it is
    f.persona.write_lines(paths::base(2), {QStringLiteral("Ой!6")});
    // A copy taken before the call, because text-only mode must leave both pictures as they were.
    const ScreenModel before = f.screen;
    f.draws({0.5, 0.0});
    f.pick(r, 100);
    // Taken after slot, line and r, and used up whether or not the remark is spoken.
    f.pick(0, 8000);
    OpeningRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.current_talk_chance, talk);
    QCOMPARE(f.log().size(), speaks ? 1 : 0);
    // A remark held back by the talk chance leaves this item at 0, unlike an empty one that passes
    // the draw, which mood_fallbacks expects to be counted.
    QCOMPARE(f.history().last(), speaks ? 6 : 0);
    if (speaks) {
      QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  Ой!"));
    } else if (text_only == 0) {
      QVERIFY(!f.screen.text10_visible);
      QVERIFY(f.screen.image2_visible);
      QCOMPARE(f.screen.image2_picture, QStringLiteral("Person/face6c.gif"));
      QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face6c.gif"));
    } else {
      // In text-only mode the face alone is said in words, not logged.
      QCOMPARE(f.screen.text10, QStringLiteral("TALVEN:  *удивлённо поднимает брови*"));
      QVERIFY(f.screen.text10_visible);
      QCOMPARE(f.screen.image2_visible, before.image2_visible);
      QCOMPARE(f.screen.image10_picture, before.image10_picture);
    }
  }

  // Slot 7 draws mood 6, which no base here has. The first row then falls back on the line of mood
  // 1; where that is lacking too, the first line is taken.
  void mood_fallbacks_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<int>("mood");
    QTest::newRow("no line of the drawn mood: mood 1")
        << 7 << QStringList{"Ура!2", "Привет.1"} << "TALVEN:  Привет." << 1;
    QTest::newRow("drawn slot 1: mood 1, no end") << 1 << QStringList{"Пока.0", "Привет.1"} << "TALVEN:  Привет." << 1;
    QTest::newRow("neither: the first line in its mood") << 7 << QStringList{"Ура!2", "Ох.8"} << "TALVEN:  Ура!" << 2;
    QTest::newRow("a first line of mood 0 is said in mood 1") << 7 << QStringList{"Эх0"} << "TALVEN:  Эх" << 1;
    QTest::newRow("an empty base: the face of mood 1, no words") << 7 << QStringList{} << "" << 1;
    QTest::newRow("a line of only a digit: the face, no words") << 3 << QStringList{"2"} << "" << 2;
  }

  void mood_fallbacks() {
    QFETCH(int, slot);
    QFETCH(QStringList, base);
    QFETCH(QString, text10);
    QFETCH(int, mood);
    PersonaFixture f;
    f.state.talk_chance = 100;
    f.dominant_slot(slot);
    f.persona.write_lines(paths::base(2), base);
    const QString earlier = QStringLiteral("TALVEN:  Раньше");
    f.screen.text10 = earlier;
    // Slot, line, r and the timer pick: an empty base uses up four draws as well.
    f.draws({0.5, 0.0, 0.0, 0.0});
    OpeningRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.screen.text10, text10.isEmpty() ? earlier : text10);  // an empty remark leaves the speech box
    QCOMPARE(f.screen.image10_picture, paths::persona_face(mood));
    QCOMPARE(f.log(), text10.isEmpty() ? QStringList{} : QStringList{text10});
    QCOMPARE(f.state.transcript_lines[1], text10);
    // Said or not, the mood is counted.
    QCOMPARE(f.history().at(mood - 1), 1);
    QCOMPARE(f.history().last(), mood);
  }

  void missing_base_is_reported() {
    PersonaFixture f;
    f.persona.remove(paths::base(2));
    f.state.talk_chance = 100;
    f.dominant_slot(5);
    f.draws({0.5, 0.0, 0.0, 0.0});
    OpeningRemark(f.ctx);
    QCOMPARE(f.screen.image10_picture, QStringLiteral("Person/face1c.gif"));
    // Filtering by path ignores other problems; exactly one must name this base.
    QCOMPARE(f.problems.take_new().filter(paths::base(2)).size(), 1);
  }
};

QTEST_GUILESS_MAIN(OpeningRemarkTest)
#include "tst_opening_remark.moc"
