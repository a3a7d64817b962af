// form1 as a new user meets it: the notice about files, the persona's lines
// as they read, long lines, the keyboard.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "common/cp1251.h"
#include "common/ui/focus_mark.h"
#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Screen coordinates of the widget without a window frame, so they can be compared with the
// frameGeometry() of a top-level window.
QRect global_rect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// A window with the notice about the missing settings file open.
MainWindow& open_with_notice(ShellFixture& f) {
  // The settings file has to be gone before Timer4 ticks, because that step reads it and raises
  // the notice.
  f.persona.remove(paths::kSettings);
  MainWindow& w = f.open();
  // Focus goes to a widget of the active window, and the callers check hasFocus(), so the window
  // is activated before the notice opens.
  w.activateWindow();
  w.tick(TimerId::Timer4);
  return w;
}

}  // namespace

// Each test builds its own ShellFixture and drives the window through tick(), type() and click(),
// so no test waits for a timer to run out. QTRY_VERIFY appears where focus moves through the event
// loop and may arrive a little later.
class FirstHourTest : public QObject {
  Q_OBJECT

 private slots:
  // Return and the keypad's Enter are separate key codes in Qt, so a handler for one would miss
  // the other; each has its own row.
  void notice_takes_the_focus_and_closes_on_a_key_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  void notice_takes_the_focus_and_closes_on_a_key() {
    QFETCH(int, key);
    ShellFixture f;
    MainWindow& w = open_with_notice(f);
    NoticeBox* notice = w.notice();
    QVERIFY(notice->isVisible());
    QTRY_VERIFY(notice->button(QMessageBox::Ok)->hasFocus());
    // The key goes to whichever widget holds the focus, not to the notice by name, so the test
    // also fails if the focus sits elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!notice->isVisible());
    // Closing gives the focus back to the entry box, so the person can type at once. The key that
    // closed the notice leaves no line in the log.
    QTRY_VERIFY(f.get(QStringLiteral("Text1"))->hasFocus());
    QVERIFY(f.log().isEmpty());
    QVERIFY(!w.shell().persona_waits());
  }

  // On the first start the persona said three remarks and a farewell while the notice was read.
  void persona_waits_while_the_notice_is_open() {
    ShellFixture f;
    MainWindow& w = open_with_notice(f);
    // From here to Timer5 come the things that could start a turn: the mood step, typing with
    // Enter, a smiley, the opening remark and the silence timer. With the notice open none of them
    // may write to the log.
    w.tick(TimerId::Timer1);
    f.type(QStringLiteral("Привет\n"));
    f.click(QStringLiteral("Command2"));
    w.tick(TimerId::Timer3);
    w.tick(TimerId::Timer5);
    QVERIFY(f.log().isEmpty());
    QVERIFY(f.text(QStringLiteral("Text2")).isEmpty());
    // Unlike a child window the notice leaves what is typed, and the opening remark is still to come.
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("Привет"));
    // Typing normally switches Timer3 off. Here it has to stay on, or the greeting would be lost
    // once the notice is read.
    QVERIFY(w.timers().enabled(TimerId::Timer3));
    // Enter meant for the notice gave it the focus back.
    QTRY_VERIFY(w.notice()->button(QMessageBox::Ok)->hasFocus());

    f.read_notice();
    w.tick(TimerId::Timer3);
    QCOMPARE(f.log(), QStringList{QStringLiteral("TALVEN:  Привет!")});
    // A bare Enter is enough: it sends the text that was typed under the notice and kept in Text1.
    f.type(QStringLiteral("\n"));
    QCOMPARE(f.log().last(), QStringLiteral("Человек: Привет"));
  }

  void notice_stands_clear_of_what_the_person_works_in() {
    ShellFixture f;
    MainWindow& w = open_with_notice(f);
    const QRect box = w.notice()->frameGeometry();
    QVERIFY(!box.intersects(global_rect(f.get(QStringLiteral("Text1")))));
    const QRect screen = w.QWidget::screen()->availableGeometry();
    // The whole window can be asked to stay uncovered only where there is surely room. With a
    // screen 1000 high, a window of 300 and a box of 100, 416 is below 500, and the larger strip
    // above or below a window lying on the screen is at least 350 high.
    if (w.frameGeometry().height() + box.height() + 16 < screen.height() / 2)
      QVERIFY(!box.intersects(w.frameGeometry()));
  }

  // The box is 300 by 100 in an area of 1000 by 800, with a gap of 8. Below: y is 100 + 300 + 8 =
  // 408, and x is the centre 499 less 150, so 349. If the bottom edge would pass 800, it goes
  // above: 500 - 8 - 100 = 392. A centred x of -1 is slid to 0. To the right: x is 100 + 300 + 8 =
  // 408.
  void place_clear_of_data() {
    QTest::addColumn<QRect>("avoid");
    QTest::addColumn<QPoint>("at");  // (-1, -1): nowhere
    const QRect area(0, 0, 1000, 800);
    QTest::newRow("below") << QRect(300, 100, 400, 300) << QPoint(349, 408);
    QTest::newRow("above when the bottom is full") << QRect(300, 500, 400, 250) << QPoint(349, 392);
    QTest::newRow("above, slid along into the screen") << QRect(0, 600, 300, 150) << QPoint(0, 492);
    QTest::newRow("to the right when it is as high as the screen") << QRect(100, 0, 300, 800) << QPoint(408, 349);
    QTest::newRow("nowhere: the window fills the screen") << area << QPoint(-1, -1);
  }
  // The slot has the same name as the function it tests, so the call needs talven:: or it would
  // find the slot itself.
  void place_clear_of() {
    QFETCH(QRect, avoid);
    QFETCH(QPoint, at);
    const QRect spot = talven::place_clear_of(QSize(300, 100), avoid, QRect(0, 0, 1000, 800));
    // A null QRect has its top left at (0, 0), which is also a real place on the screen. So
    // "nowhere" is marked by (-1, -1) in the table and checked with isNull().
    if (at == QPoint(-1, -1)) {
      QVERIFY(spot.isNull());
    } else {
      QCOMPARE(spot.topLeft(), at);
      QVERIFY(!spot.intersects(avoid));
    }
  }

  // A zero-width space after a separator lets a label wrap a long path there without showing
  // anything. It follows the slashes of paths that begin with / or ~, except a slash at the path's
  // end: "/tmp/ " gets one break, after the first slash. Relative names come back unchanged.
  void paths_break_at_their_separators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("broken");
    const QString z(QChar(0x200B));
    QTest::newRow("an absolute path") << "папка /home/маша/.local: всё"
                                      << "папка /" + z + "home/" + z + "маша/" + z + ".local: всё";
    QTest::newRow("home") << "~/данные"
                          << "~/" + z + "данные";
    QTest::newRow("a relative file name stays") << "Файл Person/base0.tv3 повреждён"
                                                << "Файл Person/base0.tv3 повреждён";
    QTest::newRow("a slash at the end") << "в /tmp/ и"
                                        << "в /" + z + "tmp/ и";
  }
  void paths_break_at_their_separators() {
    QFETCH(QString, text);
    QFETCH(QString, broken);
    QCOMPARE(breakable_paths(text), broken);
  }

  // The persona's own question from a taught phrase, and its farewell: read as
  // its other lines; the log and the hand-over keep them as said.
  void persona_lines_read_as_its_own() {
    ShellFixture f;
    // The question and the farewell lie in different base files in small letters, so the test can
    // tell the text as stored from the text as shown.
    f.persona.write_lines(paths::base(3), {QStringLiteral("111ну что, признавайся, чем занимаешься?||Да1")});
    f.persona.write_lines(paths::base(7), {QStringLiteral("пока, до встречи!1")});
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    DialogueState& st = w.state();
    st.current_talk_chance = 100;
    // All the weight goes to one of the nine moods, which leaves the draw a single outcome: slot 2
    // brings the question, then slot 1 the farewell. The farewell has to be last, since it
    // switches the entry box off.
    for (int slot : {2, 1}) {
      for (int k = 1; k <= 9; ++k) st.mood_chances[k] = k == slot ? 1000 : 0;
      w.tick(TimerId::Timer5);
    }
    // The log keeps the small first letter and carries "end" after the farewell; the boxes show a
    // capital letter and no "end".
    QCOMPARE(f.log(), (QStringList{QStringLiteral("TALVEN:  ну что, признавайся, чем занимаешься?"),
                                   QStringLiteral("TALVEN:  пока, до встречи!end")}));
    QCOMPARE(f.text(QStringLiteral("Text2")), QStringLiteral("TALVEN:  Ну что, признавайся, чем занимаешься?"));
    QCOMPARE(f.text(QStringLiteral("Text3")), QStringLiteral("TALVEN:  Пока, до встречи!"));
    QCOMPARE(f.text(QStringLiteral("Text10")), QStringLiteral("TALVEN:  Пока, до встречи!"));
    QVERIFY(!f.get(QStringLiteral("Text1"))->isEnabled());
    f.click(QStringLiteral("Text2"));
    // The hand-over holds the phrase as it stands in the base, not as Text2 shows it, under the
    // same 111 that opens the stored line.
    QCOMPARE(f.persona.bytes(paths::kHandover),
             cp1251_lines({QStringLiteral("111"), QStringLiteral("ну что, признавайся, чем занимаешься?")}));
  }

  // Without pictures a face alone showed nothing, as if the persona ignored the person.
  void face_alone_in_words_in_the_text_only_mode() {
    ShellFixture f(1);
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    // Before any turn the persona never speaks: the silence gives its face of mood 1.
    w.tick(TimerId::Timer5);
    QCOMPARE(f.text(QStringLiteral("Text10")), QStringLiteral("TALVEN:  *спокойно смотрит*"));
    QVERIFY(f.shown(QStringLiteral("Text10")));
    QVERIFY(!f.shown(QStringLiteral("Image2")));
    // A face put into words goes to the speech box alone. It is no remark, so neither the log nor
    // the transcript gets a line.
    QVERIFY(f.log().isEmpty());
    QVERIFY(f.text(QStringLiteral("Text2")).isEmpty());
  }

  void long_lines_end_in_an_ellipsis() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    const QString line = QStringLiteral("Человек: ") +
                         QStringLiteral("длинная строка из многих слов, что в окно не входит ").repeated(3).trimmed();
    // mid(9) drops "Человек: ", which is nine characters long, because the window puts that prefix
    // in front itself.
    f.type(line.mid(9) + QLatin1Char('\n'));
    auto* box = f.get<TranscriptBox>(QStringLiteral("Text2"));
    const QString narrow = box->text();
    QVERIFY2(narrow.endsWith(QChar(0x2026)), qPrintable(narrow));
    QVERIFY(line.startsWith(narrow.chopped(1)));
    // Cut at a word's end, not in its middle.
    QCOMPARE(line.at(narrow.size() - 1), u' ');
    QCOMPARE(box->toolTip(), line);
    QVERIFY(box->accessibleName().endsWith(line));
    // The text-only layout widens the box, and the line has to be cut anew from its full text, not
    // from the shortened one.
    f.action(QStringLiteral("still"))->trigger();
    QVERIFY(box->text().size() > narrow.size());
    f.type(QStringLiteral("коротко\n"));
    QCOMPARE(f.text(QStringLiteral("Text3")), QStringLiteral("Человек: коротко"));
    // A line that fits needs no tooltip, and none may be left from a longer one.
    QVERIFY(f.get(QStringLiteral("Text3"))->toolTip().isEmpty());
  }

  void tab_goes_where_the_eye_goes() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Nine transcript and speech boxes, eight smileys and then Text1 again: 18 presses of Tab make
    // a full circle from the entry box back to it.
    QStringList expected;
    for (int i = 2; i <= 10; ++i) expected << QStringLiteral("Text%1").arg(i);
    for (int i = 1; i <= 8; ++i) expected << QStringLiteral("Command%1").arg(i);
    expected << QStringLiteral("Text1");
    QVERIFY(f.get(QStringLiteral("Text1"))->hasFocus());
    QStringList seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
  }

  // The ring stands on the control with the focus, drawn over its edge.
  void focus_has_a_mark_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("a transcript line") << "Text2";
    QTest::newRow("a smiley") << "Command1";
    QTest::newRow("the speech box") << "Text10";
  }
  void focus_has_a_mark() {
    QFETCH(QString, name);
    ShellFixture f;
    MainWindow& w = f.open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* mark = w.findChild<look::FocusMark*>();
    QVERIFY(mark);
    QWidget* control = f.get(name);
    // Takes a fresh picture of the window at each call and reads the pixel at the control's top
    // left corner, in window coordinates. A picture of the control alone would miss a ring drawn
    // over it by another widget.
    auto edge = [&] { return w.grab().toImage().pixelColor(control->mapTo(&w, QPoint(0, 0))); };
    // Checked before the focus moves, so that a control whose own edge has the ring's colour
    // cannot pass by chance.
    QVERIFY(edge() != look::FocusMark::kColour);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(mark->target(), control);
    QCOMPARE(edge(), look::FocusMark::kColour);
    f.get(QStringLiteral("Text1"))->setFocus(Qt::TabFocusReason);
    QVERIFY(edge() != look::FocusMark::kColour);
  }
};

QTEST_MAIN(FirstHourTest)
#include "tst_first_hour.moc"
