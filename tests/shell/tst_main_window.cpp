// form1: the start-up step, the display modes, a new dialogue, the pulse,
// teaching a transcript line, child windows, the entry handlers and leaving.
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "common/cp1251.h"
#include "common/ui/look.h"
#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

namespace {

// The controls that go away in the text-only mode. Image2 and Image3 are left out because they are
// hidden in the normal layout too.
const QStringList kFacesAndButtons = {
    QStringLiteral("Image1"),   QStringLiteral("Image10"),  QStringLiteral("Picture7"), QStringLiteral("Command1"),
    QStringLiteral("Command2"), QStringLiteral("Command3"), QStringLiteral("Command4"), QStringLiteral("Command5"),
    QStringLiteral("Command6"), QStringLiteral("Command7"), QStringLiteral("Command8")};

QStringList text_boxes() {
  QStringList names;
  for (int i = 1; i <= 10; ++i) names << QStringLiteral("Text%1").arg(i);
  return names;
}

// The whole settings file as bytes: the mode on the first line, the name on the second, in cp1251.
// Comparing bytes also catches a changed encoding or line end.
QByteArray settings_bytes(int mode, const QString& name) { return cp1251_lines({number_item_text(mode), name}); }

// The pulse shows as the background of Picture1, so its palette tells the current step.
QColor pulse(const ShellFixture& f) { return f.get(QStringLiteral("Picture1"))->palette().color(QPalette::Window); }

}  // namespace

// The tests tick the timers by hand in place of waiting. Timer4 is the start-up step, Timer1 works
// out the moods, Timer3 makes the opening remark, Timer5 answers silence, Timer6 moves the pulse
// and Timer2 closes the window. A test that needs a started window ticks Timer4 right after
// open(), as the program would.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void start_up_empties_the_log_and_clears_every_used_mark() {
    ShellFixture f;
    f.persona.write_lines(paths::kDialogueLog, {QStringLiteral("Человек: вчерашний разговор")});
    MainWindow& w = f.open();
    // The marks are set after open() and before the tick, so it is the Timer4 step that has to
    // clear them. One is low and one far up, to catch a clearing that stops early.
    w.state().set_used_mark(3);
    w.state().set_used_mark(150000);
    QVERIFY(w.timers().enabled(TimerId::Timer4));
    w.tick(TimerId::Timer4);
    QVERIFY(f.persona.exists(paths::kDialogueLog));
    // The log is emptied, not deleted: the file has to exist with no bytes in it.
    QCOMPARE(f.persona.bytes(paths::kDialogueLog), QByteArray());
    QVERIFY(!w.state().used_mark(3));
    QVERIFY(!w.state().used_mark(150000));
    // The start-up step runs once and switches its own timer off; a new dialogue switches it on
    // again.
    QVERIFY(!w.timers().enabled(TimerId::Timer4));
    QCOMPARE(w.state().user_name, QStringLiteral("Маша"));
    QVERIFY(!w.findChild<Backdrop*>()->picture().isNull());
    QVERIFY(!w.notice()->isVisible());
  }

  // Only mode 1 hides the faces and widens the boxes. Mode 2 is neither of the two the menu
  // switches between, and it is laid out like mode 0.
  void display_mode_at_start_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("faces");
    QTest::newRow("0 normal") << 0 << true;
    QTest::newRow("1 text only") << 1 << false;
    QTest::newRow("2 keeps the design layout") << 2 << true;
  }
  void display_mode_at_start() {
    QFETCH(int, mode);
    QFETCH(bool, faces);
    ShellFixture f(mode);
    f.open().tick(TimerId::Timer4);
    for (const QString& name : kFacesAndButtons) QCOMPARE(f.shown(name), faces);
    // Widths are given in twips and go through look::px(), as in the window's design: 4095 beside
    // the faces, 7160 when the boxes take their place.
    for (const QString& name : text_boxes()) QCOMPARE(f.get(name)->width(), look::px(faces ? 4095 : 7160));
    // The wide boxes lie over the face titles.
    if (!faces)
      QVERIFY(f.get(QStringLiteral("Text2"))->geometry().intersects(f.get(QStringLiteral("Label1"))->geometry()));
  }

  void toggle_twice_returns_the_mode() {
    ShellFixture f(0, QStringLiteral("Иван Петров"));
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    f.action(QStringLiteral("still"))->trigger();
    // Switching the mode rewrites the whole file, so the name has to come through both rewrites
    // unchanged.
    QCOMPARE(f.persona.bytes(paths::kSettings), settings_bytes(1, QStringLiteral("Иван Петров")));
    QCOMPARE(w.shell().layout(), Layout::TextOnly);
    QVERIFY(!f.shown(QStringLiteral("Image10")));
    QCOMPARE(f.get(QStringLiteral("Text1"))->width(), look::px(7160));
    f.action(QStringLiteral("still"))->trigger();
    QCOMPARE(f.persona.bytes(paths::kSettings), settings_bytes(0, QStringLiteral("Иван Петров")));
    QCOMPARE(w.shell().layout(), Layout::Normal);
    QVERIFY(f.shown(QStringLiteral("Image10")));
    QCOMPARE(f.get(QStringLiteral("Text1"))->width(), look::px(4095));
  }

  // The menu item swaps 0 and 1. With 2 it has to leave the file, the layout and the state as they
  // are, or the setting would be lost.
  void toggle_does_nothing_on_another_mode() {
    ShellFixture f(2);
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    const QByteArray before = f.persona.bytes(paths::kSettings);
    f.action(QStringLiteral("still"))->trigger();
    QCOMPARE(f.persona.bytes(paths::kSettings), before);
    QCOMPARE(w.shell().layout(), Layout::Normal);
    QCOMPARE(w.state().text_only, 2);
  }

  void missing_settings_give_defaults_and_one_notice() {
    ShellFixture f;
    f.persona.remove(paths::kSettings);
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    QCOMPARE(w.state().text_only, 0);
    QVERIFY(w.state().user_name.isEmpty());
    QCOMPARE(w.shell().layout(), Layout::Normal);
    QVERIFY(w.notice()->isVisible());
    QVERIFY(!w.notice()->isModal());
    QVERIFY(w.notice()->text().contains(paths::kSettings));
    // Read again by the next start-up step: said once only.
    const QString said = w.notice()->text();
    // A new dialogue switches Timer4 on again, so the next tick finds the file missing a second
    // time. Were the message added again, the text would differ from what was said.
    f.action(QStringLiteral("new"))->trigger();
    w.tick(TimerId::Timer4);
    QCOMPARE(w.notice()->text(), said);
    // The conversation goes on once the notice is read.
    f.read_notice();
    f.type(QStringLiteral("Привет\n"));
    QCOMPARE(f.log().first(), QStringLiteral("Человек: Привет"));
  }

  void new_dialogue_empties_everything_and_opens_again() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    w.tick(TimerId::Timer3);
    QCOMPARE(f.text(QStringLiteral("Text2")), QStringLiteral("TALVEN:  Привет!"));
    // A greeting, a typed line and a smiley fill the transcript, the speech box and both faces.
    // The checks below confirm that, since otherwise finding them empty after the new dialogue
    // would prove nothing.
    f.type(QStringLiteral("Здравствуй\n"));
    f.click(QStringLiteral("Command2"));
    QVERIFY(!f.text(QStringLiteral("Text10")).isEmpty());
    QVERIFY(!f.get<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(!f.get<QLabel>(QStringLiteral("Image10"))->pixmap().isNull());
    QVERIFY(!w.timers().enabled(TimerId::Timer3));
    QVERIFY(w.timers().enabled(TimerId::Timer5));
    // The history is read before the new dialogue as numbers, so padding in the file does not
    // matter; its first value is compared afterwards.
    const QList<int> history = [&] {
      QList<int> out;
      for (const QString& line : f.persona.lines(paths::kHistory)) out << line.trimmed().toInt();
      return out;
    }();

    f.action(QStringLiteral("new"))->trigger();
    for (int i = 2; i <= 9; ++i) QVERIFY(f.text(QStringLiteral("Text%1").arg(i)).isEmpty());
    QVERIFY(f.text(QStringLiteral("Text10")).isEmpty());
    QVERIFY(f.get<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(f.get<QLabel>(QStringLiteral("Image10"))->pixmap().isNull());
    QVERIFY(w.timers().enabled(TimerId::Timer3));
    // The opening remark is due again after five seconds, and the silence timer stays off until
    // the person does something.
    QCOMPARE(w.timers().interval(TimerId::Timer3), 5000);
    QVERIFY(w.timers().enabled(TimerId::Timer4));
    QVERIFY(!w.timers().enabled(TimerId::Timer5));
    w.tick(TimerId::Timer4);
    QCOMPARE(f.persona.bytes(paths::kDialogueLog), QByteArray());
    // Starting again is no reason to lose the history: it still has 16 lines and the same first
    // value.
    QCOMPARE(f.persona.lines(paths::kHistory).size(), 16);
    QCOMPARE(f.persona.lines(paths::kHistory).first().trimmed().toInt(), history.first());
    w.tick(TimerId::Timer3);
    QCOMPARE(f.text(QStringLiteral("Text2")), QStringLiteral("TALVEN:  Привет!"));
  }

  void clicking_an_empty_line_does_nothing() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    f.click(QStringLiteral("Text2"));
    // An empty line has nothing to teach, so no file may be written and the window must not be
    // blocked.
    QVERIFY(!f.persona.exists(paths::kHandover));
    QVERIFY(!w.child_window());
    QVERIFY(w.isEnabled());
  }

  void clicking_a_line_teaches_it() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    f.type(QStringLiteral("Привет"));
    // The text was typed without Enter, so it is the smiley that sends it.
    f.click(QStringLiteral("Command2"));
    QCOMPARE(f.text(QStringLiteral("Text2")), QStringLiteral("Человек: Привет"));
    QVERIFY(!f.text(QStringLiteral("Text10")).isEmpty());
    f.click(QStringLiteral("Text2"));
    // The hand-over has two lines, a number and the remark. The prefix "Человек: " is cut off, as
    // it belongs to the display and not to the phrase.
    QCOMPARE(f.persona.bytes(paths::kHandover), cp1251_lines({QStringLiteral("102"), QStringLiteral("Привет")}));
    QVERIFY(!w.isEnabled());
    QVERIFY(f.text(QStringLiteral("Text10")).isEmpty());
    QWidget* training = w.child_window();
    QVERIFY(training);
    QCOMPARE(training->objectName(), QStringLiteral("Obuchenie"));
    QVERIFY(training->isVisible());
    QVERIFY(training->isEnabled());
    // The training window takes the file over and deletes it, but not within the click, so the
    // test gives it up to two seconds.
    QVERIFY(QTest::qWaitFor([&] { return !f.persona.exists(paths::kHandover); }, 2000));
    training->close();
    // Closing the child has to enable the main window again; otherwise the person would be left
    // with a window that takes no input.
    QVERIFY(w.isEnabled());
    QVERIFY(!w.child_window());
  }

  // The training window depends on the file, so a failed write has to stop before it opens. The
  // main window stays enabled and the notice names the file.
  void an_unwritable_hand_over_opens_nothing() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    f.type(QStringLiteral("Привет"));
    f.click(QStringLiteral("Command2"));
    // A folder in the file's place: the hand-over cannot be written.
    QVERIFY(QDir(f.persona.root()).mkdir(paths::kHandover));
    f.click(QStringLiteral("Text2"));
    QVERIFY(!w.child_window());
    QVERIFY(w.isEnabled());
    QVERIFY(w.notice()->isVisible());
    QVERIFY(w.notice()->text().contains(paths::kHandover));
  }

  void child_window_blocks_remarks_not_the_pulse_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("name prompt") << "firstname"
                                 << "Form5";
    QTest::newRow("character card") << "character_see"
                                    << "Form3";
    QTest::newRow("mood chart") << "character_hist"
                                << "Form4";
    QTest::newRow("about") << "help"
                           << "Form2";
  }
  void child_window_blocks_remarks_not_the_pulse() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    // setText() sends no key presses. Typing would switch Timer3 off, and the test needs it on to
    // show that the opening remark is put off and not dropped.
    f.get<QLineEdit>(QStringLiteral("Text1"))->setText(QStringLiteral("недописанное"));
    f.action(item)->trigger();
    QWidget* child = w.child_window();
    QVERIFY(child);
    QCOMPARE(child->objectName(), window);
    QVERIFY(child->isVisible());
    QVERIFY(child->isEnabled());
    QVERIFY(child->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(child->windowFlags() & Qt::Tool);
    QVERIFY(!w.isEnabled());

    // The colour is compared around the two remark timers first, so that the change after Timer6
    // can only come from Timer6.
    const QColor before = pulse(f);
    w.tick(TimerId::Timer3);
    w.tick(TimerId::Timer5);
    QCOMPARE(pulse(f), before);
    w.tick(TimerId::Timer6);
    QVERIFY(pulse(f) != before);
    QVERIFY(f.text(QStringLiteral("Text2")).isEmpty());
    QVERIFY(f.log().isEmpty());
    QVERIFY(w.timers().enabled(TimerId::Timer3));
    // The silence timer only empties the entry box.
    QVERIFY(f.text(QStringLiteral("Text1")).isEmpty());
    // No second child while one is open.
    f.action(QStringLiteral("help"))->trigger();
    // The same pointer, so the first window was neither replaced nor hidden behind a second one.
    // In the "about" row this is the same item chosen twice.
    QCOMPARE(w.child_window(), child);

    // A click on the window itself closes it; being frameless, it has no close box.
    QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QVERIFY(!child->isVisible());
    QVERIFY(w.isEnabled());
    QVERIFY(!w.child_window());
    // Timer3 stayed on while the child was open, so the greeting held back comes with its next
    // tick.
    w.tick(TimerId::Timer3);
    QCOMPARE(f.text(QStringLiteral("Text2")), QStringLiteral("TALVEN:  Привет!"));
  }

  void pulse_runs_through_five_greens() {
    ShellFixture f;
    MainWindow& w = f.open();
    QList<QColor> seen{pulse(f)};
    // There are five colours, so the fifth tick has to bring back the first one; the list holds
    // six entries.
    for (int i = 0; i < 5; ++i) {
      w.tick(TimerId::Timer6);
      seen << pulse(f);
    }
    QCOMPARE(seen, (QList<QColor>{QColor(192, 255, 192), QColor(128, 255, 128), QColor(0, 255, 0), QColor(0, 192, 0),
                                  QColor(0, 128, 0), QColor(192, 255, 192)}));
    // A colour outside the cycle is returned as it is.
    QCOMPARE(next_pulse_colour(0x123456), 0x123456u);
  }

  void entry_keys_rearm_the_silence_timer() {
    ShellFixture f;
    // The script holds one draw, 1234 out of 2000. The interval is 10000 plus the draw, so 11234
    // ms, and remaining() being 0 shows that the key press used it.
    ScriptedRandom scripted{ScriptedRandom::pick(1234, 2000)};
    f.random = &scripted;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    f.type(QStringLiteral("Ж"));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("Ж"));
    // Once the person has typed, the opening remark is no longer due, and the silence timer takes
    // over.
    QVERIFY(!w.timers().enabled(TimerId::Timer3));
    QVERIFY(w.timers().enabled(TimerId::Timer5));
    QCOMPARE(w.timers().interval(TimerId::Timer5), 11234);
    QCOMPARE(scripted.remaining(), 0);
  }

  void mood_timer_runs_at_once_then_every_minute() {
    ShellFixture f;
    ScriptedRandom scripted;
    f.random = &scripted;
    MainWindow& w = f.open();
    // An interval of 1 ms makes the first mood step come at once after the window opens. That step
    // then sets its own timer to a minute and leaves it on.
    QCOMPARE(w.timers().interval(TimerId::Timer1), 1);
    w.tick(TimerId::Timer1);
    QCOMPARE(w.timers().interval(TimerId::Timer1), 60000);
    QVERIFY(w.timers().enabled(TimerId::Timer1));
    // The script is empty, so the test expects the step to reseed the generator once.
    QCOMPARE(scripted.reseeds(), 1);
    int sum = 0;
    for (int k = 1; k <= 9; ++k) sum += w.state().mood_chances[k];
    // A lower bound is enough here: it shows that the nine chances were filled without fixing how
    // they are shared out.
    QVERIFY(sum > 900);
    QCOMPARE(w.state().birth_date, QStringLiteral("14.02.24"));
  }

  void leaving_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("with_child");
    QTest::newRow("menu") << "menu" << false;
    QTest::newRow("Timer2") << "Timer2" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("Timer2 over a child window") << "Timer2" << true;
  }
  void leaving() {
    QFETCH(QString, how);
    QFETCH(bool, with_child);
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    // A QPointer turns null if the child is deleted while the window closes. The last check then
    // has nothing to ask, where a plain pointer would dangle.
    QPointer<QWidget> child;
    if (with_child) {
      f.action(QStringLiteral("character_see"))->trigger();
      child = w.child_window();
      QVERIFY(child && child->isVisible());
    }
    if (how == u"menu")
      f.action(QStringLiteral("exit"))->trigger();
    else if (how == u"Timer2")
      w.tick(TimerId::Timer2);
    else
      w.close();
    QVERIFY(!w.isVisible());
    if (child) QVERIFY(!child->isVisible());
  }

  void ended_conversation_stays_ended_after_a_new_dialogue() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    // Set by hand, this is the state after a farewell: the closing timer runs and the entry box is
    // off. A new dialogue must not stop Timer2, so the window still closes when it fires.
    w.timers().enable(TimerId::Timer2);
    f.get(QStringLiteral("Text1"))->setEnabled(false);
    f.action(QStringLiteral("new"))->trigger();
    QVERIFY(w.timers().enabled(TimerId::Timer2));
  }

  void menu_shortcut_wins_over_the_entry_box() {
    ShellFixture f;
    MainWindow& w = f.open();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QWidget* text1 = f.get(QStringLiteral("Text1"));
    text1->setFocus();
    f.type(QStringLiteral("abc"));
    // In a line edit Ctrl+A normally selects the text, and the box would claim the key before the
    // menu sees it. Here the character card has to open even though Text1 has the focus and holds
    // text.
    QTest::keyClick(text1, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.child_window());
    QCOMPARE(w.child_window()->objectName(), QStringLiteral("Form3"));
  }

  void menus_have_their_items_and_shortcuts() {
    ShellFixture f;
    MainWindow& w = f.open();
    struct Item {
      const char* menu;
      const char* name;
      const char* caption;
      const char* key;
    };
    // Captions are UTF-8 in the source, so they are read with fromUtf8(); names and keys are plain
    // Latin letters.
    const Item items[] = {
        {"name", "new", "Новый диалог", "Ctrl+N"},
        {"name", "still", "Режим диалога", "Ctrl+R"},
        {"name", "firstname", "Имя", "Ctrl+Y"},
        {"name", "exit", "Выход", "Ctrl+Q"},
        {"character_general", "character_see", "Просмотреть характер TALVEN", "Ctrl+A"},
        {"character_general", "character_hist", "Просмотреть влияние взаимоотношений", "Ctrl+B"},
        {"hren", "help", "О программе", "Ctrl+H"},
    };
    for (const Item& item : items) {
      auto* menu = w.findChild<QMenu*>(QString::fromLatin1(item.menu));
      QVERIFY(menu);
      QAction* action = f.action(QString::fromLatin1(item.name));
      // Finding the action by name is not enough: the same object has to sit in the named menu, or
      // the person could not reach it there.
      QVERIFY(menu->actions().contains(action));
      QCOMPARE(action->text(), QString::fromUtf8(item.caption));
      QCOMPARE(action->shortcut(), QKeySequence(QString::fromLatin1(item.key)));
    }
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{QStringLiteral("ФАЙЛ"), QStringLiteral("ЛИЧНОСТЬ"), QStringLiteral("ПОМОЩЬ")}));
    // The title begins with a space, and the comparison is exact.
    QCOMPARE(w.windowTitle(), QStringLiteral(" TALVEN3"));
  }

  void every_control_is_named() {
    ShellFixture f;
    MainWindow& w = f.open();
    QStringList names = text_boxes() + kFacesAndButtons;
    names << "form1"
          << "Image2"
          << "Image3"
          << "Label1"
          << "Label2";
    for (int i = 1; i <= 6; ++i) names << QStringLiteral("Picture%1").arg(i);
    names.removeDuplicates();
    for (const QString& name : names) {
      // form1 is the window itself and not one of its controls, so it is taken directly and not
      // through the fixture.
      QWidget* control = name == u"form1" ? static_cast<QWidget*>(&w) : f.get(name);
      QCOMPARE(control->objectName(), name);
      // The control's name is also its accessible description, while the accessible name holds the
      // words a screen reader says, such as "Злоба и обида" for Command4.
      QCOMPARE(control->accessibleDescription(), name);
      QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(name));
    }
    QCOMPARE(f.get(QStringLiteral("Label1"))->accessibleName(), QStringLiteral("Это TALVEN"));
    QCOMPARE(f.get(QStringLiteral("Command4"))->accessibleName(), QStringLiteral("Злоба и обида"));
  }

  // Positions are given in twips as left, top, width and height and turned into pixels by the same
  // helpers in namespace look, so the test holds at whatever scale they use.
  void layout_matches_the_design() {
    ShellFixture f;
    MainWindow& w = f.open();
    QCOMPARE(w.centralWidget()->size(), QSize(look::px(7380), look::px(5205)));
    QCOMPARE(f.get(QStringLiteral("Text10"))->geometry(), look::twips_rect(120, 2400, 4095, 1455));
    QCOMPARE(f.get(QStringLiteral("Command8"))->geometry(), look::twips_rect(3600, 3960, 420, 400));
    QCOMPARE(f.get(QStringLiteral("Image1"))->geometry(), look::twips_rect(4800, 3120, 2295, 1935));
    QCOMPARE(f.get(QStringLiteral("Picture1"))->geometry(), look::twips_rect(7220, 80, 135, 135));
    QVERIFY(!f.shown(QStringLiteral("Image2")));
    QVERIFY(!f.shown(QStringLiteral("Image3")));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the window from being resized; the controls stand at
    // fixed places and would not follow.
    QCOMPARE(w.minimumSize(), w.maximumSize());
  }

  void missing_pictures_leave_their_places_empty() {
    ShellFixture f;
    f.persona.remove(paths::kBackground);
    // Command3 goes with the person's face 3, so the smiley pressed below asks for the very
    // picture that is gone.
    f.persona.remove(paths::person_face(3));
    MainWindow& w = f.open();
    w.tick(TimerId::Timer4);
    QVERIFY(w.findChild<Backdrop*>()->picture().isNull());
    // An open notice would hold the turn back, so it is read before the person speaks.
    f.read_notice();
    f.type(QStringLiteral("Ну"));
    f.click(QStringLiteral("Command3"));
    QVERIFY(f.get<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    // The missing face leaves Image1 empty, but the turn itself still goes into the log.
    QCOMPARE(f.log().first(), QStringLiteral("Человек: Ну"));
  }
};

// Creates the application object that widgets need and runs the private slots in order, repeating
// a slot for each row of its _data partner.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
