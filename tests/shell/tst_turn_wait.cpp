// A turn after the phrase base changed, on a base read in the background:
// form1 waits without freezing, then answers as at once; the ticks that came
// meanwhile follow if their timers were left alone, and keys typed meanwhile
// arrive after the turn.
#include <QTest>

#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

namespace {

const QStringList kBase = {QStringLiteral("101Как дела?||Отлично!1"), QStringLiteral("101Привет||Привет!2")};

QStringList conversation(bool in_background) {
  ShellFixture f;
  f.persona.write_lines(paths::base(1), kBase);
  MainWindow& w = f.open();
  w.tick(TimerId::Timer4);
  w.tick(TimerId::Timer1);
  if (in_background) w.turn_wait().set_background_from(0);
  for (const QString& line : {QStringLiteral("Как дела?\n"), QStringLiteral("Привет\n")}) {
    f.type(line);
    if (!QTest::qWaitFor([&w] { return !w.turn_wait().waiting(); }, 20000)) return {};
  }
  return f.log();
}

}  // namespace

class TurnWaitTest : public QObject {
  Q_OBJECT

 private slots:
  void the_turn_comes_after_the_read_as_it_would_at_once() {
    const QStringList at_once = conversation(false);
    QCOMPARE(at_once.size(), 4);
    QCOMPARE(conversation(true), at_once);
  }

  void ticks_and_keys_of_the_wait_come_after_the_turn() {
    ShellFixture f;
    f.persona.write_lines(paths::base(1), kBase);
    f.persona.age(paths::base(1), 3600);  // a version that can be told apart, and kept
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    w.turn_wait().set_background_from(0);
    const quint32 pulse = w.shell().pulse_colour();
    f.type(QStringLiteral("Как дела?\n"));
    QVERIFY(w.turn_wait().waiting());
    QVERIFY(w.cursor().shape() == Qt::BusyCursor);
    // The pulse was left alone by the turn and comes after it, once; the
    // silence timer the turn arms anew does not.
    w.tick(TimerId::Timer6);
    w.tick(TimerId::Timer6);
    w.tick(TimerId::Timer5);
    QTest::keyClick(f.get(QStringLiteral("Text1")), Qt::Key_A);
    QVERIFY(f.log().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!w.turn_wait().waiting(), 20000);
    QCOMPARE(f.log().size(), 2);
    QCOMPARE(f.log().first(), QStringLiteral("Человек: Как дела?"));
    QCOMPARE(w.shell().pulse_colour(), next_pulse_colour(pulse));
    QTRY_COMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("a"));
    QVERIFY(w.cursor().shape() != Qt::BusyCursor);
    // Read and kept: the next turn needs no wait.
    f.get<QLineEdit>(QStringLiteral("Text1"))->clear();
    f.type(QStringLiteral("Привет\n"));
    QVERIFY(!w.turn_wait().waiting());
    QCOMPARE(f.log().size(), 4);
  }
};

QTEST_MAIN(TurnWaitTest)
#include "tst_turn_wait.moc"
