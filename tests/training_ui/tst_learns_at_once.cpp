// What the training window taught works in the next turn: closing it analyses
// the base when it changed since the last analysis, silently; a failure keeps
// the window open once to say so.
#include <QDir>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "window_driver.h"

using namespace talven;
using namespace talven::testing;

class LearnsAtOnceTest : public QObject {
  Q_OBJECT

 private slots:
  void closing_analyses_what_was_taught_data() {
    QTest::addColumn<bool>("school");
    QTest::newRow("talven3") << false;
    QTest::newRow("school") << true;
  }
  void closing_analyses_what_was_taught() {
    QFETCH(bool, school);
    WindowDriver d(school ? TrainingWindow::Mode::School : TrainingWindow::Mode::InTalven3);
    d.hand_over("101", "Привет");
    QVERIFY(d.open());
    // In talven3 the phrase arrives through the hand-over; school does not take that file, so the
    // phrase has to be typed.
    if (school) d.type("Text1", "Привет");
    d.click("Command1");
    d.type("Text2", "Здравствуй!");
    d.click("Command2");
    // Accepting a reply does not yet create the sorted base. The file found after closing must
    // therefore come from the close itself.
    QVERIFY(!d.persona.exists(paths::base(1)));
    QSignalSpy closed(d.window.get(), &TrainingWindow::closed);
    d.window->close();
    QCOMPARE(closed.count(), 1);
    // The record joins key 101 with the reply, and the reply ends in its mood digit 1.
    QCOMPARE(d.persona.lines(paths::base(1)), QStringList{"101Привет||Здравствуй!1"});
    QVERIFY(!d.get<QMessageBox>("Message")->isVisible());
  }

  void nothing_taught_nothing_analysed() {
    WindowDriver d(TrainingWindow::Mode::School);
    d.write_base({QStringLiteral("101привет||Привет!2")});
    // This line is not what an analysis of the training base would give, so it survives only if
    // closing skips the analysis. Accepting a phrase without a reply does not count as teaching.
    d.persona.write_lines(paths::base(1), {QStringLiteral("как было")});
    QVERIFY(d.open());
    d.accept_phrase("привет");
    d.window->close();
    QCOMPARE(d.persona.lines(paths::base(1)), QStringList{"как было"});
  }

  void a_failed_analysis_is_said_and_the_next_close_closes() {
    WindowDriver d(TrainingWindow::Mode::School);
    QVERIFY(d.open());
    d.accept_phrase("Привет");
    d.accept_reply("Здравствуй!");
    // Base 1 becomes a directory after the reply was accepted, so the lesson succeeds and only the
    // analysis on closing fails.
    QVERIFY(QDir().mkpath(d.persona.path(paths::base(1))));
    QSignalSpy closed(d.window.get(), &TrainingWindow::closed);
    d.window->close();
    QVERIFY(d.window->isVisible());
    // A refused close must not send the signal, or listeners would take the window for gone.
    QCOMPARE(closed.count(), 0);
    auto* message = d.get<QMessageBox>("Message");
    QVERIFY(message->isVisible());
    QVERIFY2(message->text().contains(paths::base(1)), qPrintable(message->text()));
    // The message also names the button with which the analysis can be started again.
    QVERIFY(message->text().contains(QStringLiteral("Начать анализ")));
    // The directory is still in the way, yet this close goes through: the failure holds the window
    // open only once.
    d.window->close();
    QCOMPARE(closed.count(), 1);
  }

  // In talven3 the main window's list says it, and the window closes.
  void a_failed_analysis_goes_to_the_main_window() {
    WindowDriver d;
    d.hand_over("101", "Привет");
    QVERIFY(d.open());
    Problems main_window;
    // With a problem list set, the failure is reported there and the first close already succeeds.
    d.window->set_problems(&main_window);
    d.click("Command1");
    d.accept_reply("Здравствуй!");
    QVERIFY(QDir().mkpath(d.persona.path(paths::base(1))));
    d.window->close();
    QVERIFY(!d.window->isVisible());
    QVERIFY(main_window.take_new().join(u'\n').contains(paths::base(1)));
  }
};

QTEST_MAIN(LearnsAtOnceTest)
#include "tst_learns_at_once.moc"
