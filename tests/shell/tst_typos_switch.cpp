// The menu switches "Понимать опечатки" and "Держаться темы" and their file talven3.opt.
#include <QMenu>
#include <QMessageBox>

#include "shell/shell_fixture.h"

using namespace talven;
using namespace talven::testing;

// The switches are followed from the menu to the file and on to the answer. The first tests check
// the default, the bytes written for each toggle and the reading back by a new window, a damaged
// file included; the last two type one line with a switch on and then off and compare the trace of
// the turn.
class TyposSwitchTest : public QObject {
  Q_OBJECT

 private slots:
  void on_by_default_in_the_file_menu() {
    ShellFixture f;
    MainWindow& w = f.open();
    QAction* typos = f.action(QStringLiteral("typos"));
    QVERIFY(w.findChild<QMenu*>(QStringLiteral("name"))->actions().contains(typos));
    QCOMPARE(typos->text(), QStringLiteral("Понимать опечатки"));
    QVERIFY(typos->isCheckable());
    QVERIFY(typos->isChecked());
    // Being on is the default without a file; opening the window must not create one.
    QVERIFY(!f.persona.exists(QStringLiteral("talven3.opt")));
  }

  void toggling_writes_its_own_file_and_leaves_the_settings_alone() {
    ShellFixture f;
    f.open();
    const QByteArray settings = f.persona.bytes(paths::kSettings);
    QAction* typos = f.action(QStringLiteral("typos"));
    typos->trigger();
    QVERIFY(!typos->isChecked());
    // The first line is the typos switch, the second the topics switch, 1 for on and 0 for off.
    // Toggling one writes both lines.
    QCOMPARE(f.persona.bytes(QStringLiteral("talven3.opt")), QByteArray(" 0 \r\n 1 \r\n"));
    typos->trigger();
    QVERIFY(typos->isChecked());
    QCOMPARE(f.persona.bytes(QStringLiteral("talven3.opt")), QByteArray(" 1 \r\n 1 \r\n"));
    // Each switch keeps the other's line.
    QAction* topics = f.action(QStringLiteral("topics"));
    QCOMPARE(topics->text(), QStringLiteral("Держаться темы"));
    QVERIFY(topics->isChecked());
    topics->trigger();
    QVERIFY(!topics->isChecked());
    QCOMPARE(f.persona.bytes(QStringLiteral("talven3.opt")), QByteArray(" 1 \r\n 0 \r\n"));
    QCOMPARE(f.persona.bytes(paths::kSettings), settings);
    // A new window reads the switch back.
    typos->trigger();
    // Both switches are off at this point, the opposite of the default, so finding them off again
    // proves that the file was read. The actions are looked up anew because they belong to the new
    // window.
    f.open();
    QVERIFY(!f.action(QStringLiteral("typos"))->isChecked());
    QVERIFY(!f.action(QStringLiteral("topics"))->isChecked());
  }

  void a_damaged_file_means_on_and_is_named() {
    ShellFixture f;
    f.persona.write_bytes(QStringLiteral("talven3.opt"), "вкл\r\n");
    MainWindow& w = f.open();
    QVERIFY(f.action(QStringLiteral("typos"))->isChecked());
    w.tick(TimerId::Timer6);
    QVERIFY(w.notice()->isVisible());
    // The file is named once in the notice, although it serves two switches.
    QCOMPARE(w.notice()->text().count(QStringLiteral("talven3.opt")), 1);
  }

  void the_switch_decides_whether_a_typo_is_understood() {
    for (bool on : {true, false}) {
      ShellFixture f;
      f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||Отлично!2")});
      MainWindow& w = f.open();
      // The switch starts on, so a single trigger turns it off.
      if (!on) f.action(QStringLiteral("typos"))->trigger();
      f.type(QStringLiteral("харашо\n"));
      QCOMPARE(f.log().first(), QStringLiteral("Человек: харашо"));
      QCOMPARE(w.trace().found_by, on ? FoundBy::Tolerant : FoundBy::Stock);
      // With the switch on, the trace holds the one reading that was tried and the record it led
      // to; with it off, the turn ends in a stock answer and has neither.
      QCOMPARE(w.trace().readings.size(), on ? 1 : 0);
      QCOMPARE(w.trace().has_record, on);
    }
  }

  void the_switch_decides_whether_a_topic_answers() {
    for (bool on : {true, false}) {
      ShellFixture f;
      // The words before the bar name the topic, the text after it is the answer. The person types
      // "собакой", and the trace must give the listed word "собака", not the typed form.
      f.persona.write_lines(paths::kTopics, {QStringLiteral("собака пёс|Собаки — лучшие слушатели.1")});
      MainWindow& w = f.open();
      if (!on) f.action(QStringLiteral("topics"))->trigger();
      f.type(QStringLiteral("вчера гуляли с собакой\n"));
      QCOMPARE(w.trace().found_by, on ? FoundBy::Topic : FoundBy::Stock);
      QCOMPARE(w.trace().topic_word, on ? QStringLiteral("собака") : QString());
    }
  }
};

QTEST_MAIN(TyposSwitchTest)
#include "tst_typos_switch.moc"
