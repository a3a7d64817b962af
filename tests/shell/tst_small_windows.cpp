// Form5, the name prompt; Form3, the character card; Form2, the About window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/cp1251.h"
#include "common/ui/look.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
#include "shell/ui/name_prompt.h"
#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Finds a control by its object name and ends the run if there is none, so callers use the result
// without a null check. T defaults to QWidget, which is enough for a click; a label or an edit box
// has to be asked for by type.
template <typename T = QWidget>
T* part(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

// A null point means the centre of the widget. QPoint(0, 0) is null too, so the very corner cannot
// be asked for; the tests use points such as (2, 2) instead.
void click(QWidget* w, QPoint at = {}) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
}

}  // namespace

// Each test writes a temporary persona, builds one of the windows on its directory, and checks the
// labels, the files written and the closed signal. The persona files must be in place before the
// window is constructed, since the constructor is what reads them.
class SmallWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void name_prompt_saves_the_trimmed_name_with_the_mode_read_data() {
    QTest::addColumn<bool>("enter");
    QTest::newRow("Ввод") << false;
    QTest::newRow("Enter in the box") << true;
  }
  void name_prompt_saves_the_trimmed_name_with_the_mode_read() {
    QFETCH(bool, enter);
    TempPersona persona;
    // Mode 1 goes into the file first and 0 replaces it later, so a " 1 " at the end can come from
    // nowhere but the value the prompt kept.
    persona.write_lines(paths::kSettings, {number_item_text(1), QStringLiteral("Маша")});
    Problems problems;
    NamePrompt prompt(persona.root(), &problems);
    QSignalSpy closed(&prompt, &NamePrompt::closed);
    prompt.show();
    auto* text1 = part<QLineEdit>(prompt, "Text1");
    QCOMPARE(text1->text(), QStringLiteral("Маша"));
    QCOMPARE(prompt.mode_read(), 1);
    // Changed behind the prompt's back: the prompt writes back what it read.
    persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
    // Two leading blanks and a blank with a tab at the end: the leading ones go, but the tab is
    // not a blank and shields the space before it, which leaves "Иван Петров \t".
    text1->setText(QStringLiteral("  Иван Петров \t"));
    if (enter)
      QTest::keyClick(text1, Qt::Key_Return);
    else
      click(part(prompt, "Command1"));
    // Blanks only, as every text of the persona is trimmed: the tab stays.
    QCOMPARE(persona.bytes(paths::kSettings), cp1251_lines({QStringLiteral(" 1 "), QStringLiteral("Иван Петров \t")}));
    QCOMPARE(closed.count(), 1);
    QVERIFY(!prompt.isVisible());
  }

  void name_prompt_without_change_rewrites_the_same() {
    TempPersona persona;
    // An empty name still takes a line of its own, so the file has two lines both before and
    // after.
    const QByteArray before = cp1251_lines({QStringLiteral(" 0 "), QString()});
    persona.write_bytes(paths::kSettings, before);
    NamePrompt prompt(persona.root(), nullptr);
    prompt.show();
    click(part(prompt, "Command1"));
    QCOMPARE(persona.bytes(paths::kSettings), before);
  }

  void name_prompt_closes_without_saving_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("title") << "Label1";
    QTest::newRow("background") << "";
  }
  void name_prompt_closes_without_saving() {
    QFETCH(QString, where);
    TempPersona persona;
    const QByteArray before = cp1251_lines({QStringLiteral(" 1 "), QStringLiteral("Маша")});
    persona.write_bytes(paths::kSettings, before);
    NamePrompt prompt(persona.root(), nullptr);
    QSignalSpy closed(&prompt, &NamePrompt::closed);
    prompt.show();
    part<QLineEdit>(prompt, "Text1")->setText(QStringLiteral("Иван"));
    // A click in the edit box must leave the prompt open, or the name could not be edited with the
    // mouse. It also means that the changed text is still pending when the closing click comes.
    click(part(prompt, "Text1"));
    QVERIFY(prompt.isVisible());
    // An empty name stands for the prompt itself, clicked near its corner to keep clear of the
    // controls.
    if (where.isEmpty())
      click(&prompt, QPoint(2, 2));
    else
      click(prompt.findChild<QWidget*>(where));
    QCOMPARE(closed.count(), 1);
    // The pending "Иван" is dropped: closing this way must leave the settings byte for byte as
    // they were.
    QCOMPARE(persona.bytes(paths::kSettings), before);
  }

  void name_prompt_on_a_missing_settings_file() {
    TempPersona persona;
    Problems problems;
    NamePrompt prompt(persona.root(), &problems);
    prompt.show();
    QVERIFY(part<QLineEdit>(prompt, "Text1")->text().isEmpty());
    // The missing file is reported, yet the prompt opens with an empty name and stays usable.
    // Saving then creates the file with mode 0.
    QVERIFY(problems.all().contains(missing_file_message(paths::kSettings)));
    click(part(prompt, "Command1"));
    QCOMPARE(persona.bytes(paths::kSettings), cp1251_lines({QStringLiteral(" 0 "), QString()}));
  }

  void card_counts_the_training_base_data() {
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty base") << QByteArray() << true << "В базе 0 выражений.";
    QTest::newRow("missing base") << QByteArray() << false << "В базе 0 выражений.";
    // Lines are counted, not phrases: two records and the two blank lines between them make 4.
    QTest::newRow("blank lines count") << QByteArray("100a||b1\r\n\r\n\r\n110c||d2\r\n") << true
                                       << "В базе 4 выражений.";
    // One line end and a remainder after it make 2, so a file cut off before its last line end
    // loses nothing from the count.
    QTest::newRow("last line without its end") << QByteArray("100a||b1\r\n110c||d2") << true << "В базе 2 выражений.";
    QTest::newRow("twelve") << QByteArray("x\r\n").repeated(12) << true << "В базе 12 выражений.";
  }
  void card_counts_the_training_base() {
    QFETCH(QByteArray, base);
    QFETCH(bool, exists);
    QFETCH(QString, caption);
    TempPersona persona;
    write_small_persona(persona);
    // The two zero rows differ here: "empty base" leaves a file of no bytes, "missing base" has no
    // file at all. Both must show 0.
    if (exists)
      persona.write_bytes(paths::base(0), base);
    else
      persona.remove(paths::base(0));
    CardWindow card(persona.root(), nullptr);
    QCOMPARE(part<QLabel>(card, "Label4")->text(), caption);
  }

  void card_shows_the_persona() {
    TempPersona persona;
    write_small_persona(persona);
    Problems problems;
    CardWindow card(persona.root(), &problems);
    QCOMPARE(part<QLabel>(card, "Label1")->text(), QStringLiteral("Знакомься"));
    QCOMPARE(part<QLabel>(card, "Label2")->text(), QStringLiteral("Я TALVEN."));
    QCOMPARE(part<QLabel>(card, "Label3")->text(), QStringLiteral("Привет!"));
    // The accessible name carries the label's own text, so a screen reader speaks what the card
    // shows.
    QCOMPARE(part<QLabel>(card, "Label3")->accessibleName(), QStringLiteral("Привет!"));
    QVERIFY(!part<QLabel>(card, "Image1")->pixmap().isNull());
    QVERIFY(problems.all().isEmpty());
  }

  void card_on_a_short_or_missing_card_file_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << false << missing_file_message(paths::kCard);
    // The card file needs three lines. One line counts as damage and gets a message of its own,
    // distinct from that of a missing file.
    QTest::newRow("one line") << true << damaged_file_message(paths::kCard, QStringLiteral("меньше трёх строк"));
  }
  void card_on_a_short_or_missing_card_file() {
    QFETCH(bool, exists);
    QFETCH(QString, message);
    TempPersona persona;
    persona.remove(paths::kCard);
    if (exists) persona.write_lines(paths::kCard, {QStringLiteral("Знакомься")});
    Problems problems;
    CardWindow card(persona.root(), &problems);
    // What could be read is still shown: the single line reaches Label1, while Label3 and the
    // picture stay empty.
    QCOMPARE(part<QLabel>(card, "Label1")->text(), exists ? QStringLiteral("Знакомься") : QString());
    QVERIFY(part<QLabel>(card, "Label3")->text().isEmpty());
    QVERIFY(part<QLabel>(card, "Image1")->pixmap().isNull());
    // The whole list is compared, so the fault must be reported once and with no second message
    // beside it.
    QCOMPARE(problems.take_new(), QStringList{message});
  }

  void card_closes_on_a_click_but_not_on_the_count_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("closes");
    QTest::newRow("window") << "" << true;
    QTest::newRow("Frame1") << "Frame1" << true;
    QTest::newRow("Image1") << "Image1" << true;
    QTest::newRow("Label1") << "Label1" << true;
    QTest::newRow("Label2") << "Label2" << true;
    QTest::newRow("Label3") << "Label3" << true;
    // Label4 holds the count of phrases and is the one part listed here whose click must leave the
    // card open.
    QTest::newRow("Label4") << "Label4" << false;
  }
  void card_closes_on_a_click_but_not_on_the_count() {
    QFETCH(QString, where);
    QFETCH(bool, closes);
    TempPersona persona;
    write_small_persona(persona);
    CardWindow card(persona.root(), nullptr);
    QSignalSpy closed(&card, &CardWindow::closed);
    card.show();
    // findChild gives null for an unknown name; the check below stops the test before the click
    // would use it.
    QWidget* target = where.isEmpty() ? &card : card.findChild<QWidget*>(where);
    QVERIFY(target);
    // The frame's own border: away from what it holds.
    click(target, where == u"Frame1" ? QPoint(target->width() - 4, 4) : where.isEmpty() ? QPoint(2, 2) : QPoint());
    QCOMPARE(closed.count(), closes ? 1 : 0);
    // The signal and the visibility are checked together: a card that hid without the signal, or
    // sent it and stayed, would fail.
    QCOMPARE(card.isVisible(), !closes);
  }

  void about_shows_the_product_and_closes_on_any_click_data() {
    QTest::addColumn<QString>("where");
    // The empty string stands for the window itself. *name looks at its first character, which is
    // the terminating zero for that row, so the row is tagged "window" and the others by their
    // control.
    for (const char* name :
         {"", "Frame1", "Image1", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"})
      QTest::newRow(*name ? name : "window") << QString::fromLatin1(name);
  }
  void about_shows_the_product_and_closes_on_any_click() {
    QFETCH(QString, where);
    TempPersona persona;
    AboutWindow about(persona.root(), QStringLiteral(TALVEN_SOURCE_DIR "/persona"));
    QSignalSpy closed(&about, &AboutWindow::closed);
    about.show();
    QCOMPARE(part<QLabel>(about, "Label1")->text(), QStringLiteral("TALVEN"));
    QCOMPARE(part<QLabel>(about, "Label2")->text(), QStringLiteral("искусственный собеседник."));
    QVERIFY(part<QLabel>(about, "Label3")->text().contains(QStringLiteral("(Версия от 12.04.2003г.)")));
    QCOMPARE(part<QLabel>(about, "Label6")->text(), QStringLiteral("БЕСЕДУЙТЕ НА ЗДОРОВЬЕ! УРА!"));
    QVERIFY(!part<QLabel>(about, "Image1")->pixmap().isNull());
    // None of these labels may show a mail or web address. Label1, Label2 and Label6 are left out
    // because their whole text is compared above.
    for (const char* name : {"Label3", "Label4", "Label5", "Label7", "Label8"}) {
      const QString text = part<QLabel>(about, name)->text();
      QVERIFY2(!text.contains(u'@') && !text.contains(QStringLiteral("www")) && !text.contains(QStringLiteral("http")),
               qPrintable(text));
    }
    QWidget* target = where.isEmpty() ? &about : about.findChild<QWidget*>(where);
    // The window and the frame are clicked at (4, 4), away from the controls they hold; the null
    // point sends the other clicks to the centre of their control.
    click(target, where.isEmpty() || where == u"Frame1" ? QPoint(4, 4) : QPoint());
    QCOMPARE(closed.count(), 1);
  }

  void small_windows_are_frameless_centred_and_named() {
    TempPersona persona;
    write_small_persona(persona);
    AboutWindow about(persona.root(), QStringLiteral(TALVEN_SOURCE_DIR "/persona"));
    CardWindow card(persona.root(), nullptr);
    NamePrompt prompt(persona.root(), nullptr);
    // One row for each window: its expected size and the object names it must contain. The sizes
    // go through look::px, so the expectation follows the same conversion to pixels and is not
    // tied to one result.
    const struct {
      QWidget* window;
      QSize size;
      QStringList controls;
    } windows[] = {
        {&about,
         QSize(look::px(5895), look::px(3990)),
         {"Frame1", "Image1", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"}},
        {&card, QSize(look::px(5655), look::px(3990)), {"Frame1", "Image1", "Label1", "Label2", "Label3", "Label4"}},
        {&prompt, QSize(look::px(4680), look::px(960)), {"Label1", "Text1", "Command1"}},
    };
    for (const auto& w : windows) {
      w.window->show();
      QVERIFY(w.window->windowFlags() & Qt::FramelessWindowHint);
      QVERIFY(w.window->windowFlags() & Qt::Tool);
      QCOMPARE(w.window->size(), w.size);
      // manhattanLength adds the horizontal and the vertical distance, so one pixel off on both
      // axes gives 2 and still passes. Centring an odd size in an even one cannot be exact in
      // whole pixels.
      QVERIFY((w.window->geometry().center() - w.window->screen()->availableGeometry().center()).manhattanLength() <=
              2);
      // The description carries the object name, which tests and tools can look up, while the
      // accessible name is the text meant for people. The same split is required of the controls
      // below.
      QCOMPARE(w.window->accessibleDescription(), w.window->objectName());
      QVERIFY(!w.window->accessibleName().isEmpty());
      for (const QString& name : w.controls) {
        QWidget* control = w.window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->accessibleDescription(), name);
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(name));
      }
    }
  }
};

QTEST_MAIN(SmallWindowsTest)
#include "tst_small_windows.moc"
