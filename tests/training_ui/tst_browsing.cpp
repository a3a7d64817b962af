// The reply view, deletion of replies and phrases, and the analysis button.
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTest>

#include "training/ui/training_widgets.h"
#include "window_driver.h"

using namespace talven;
using namespace talven::testing;

namespace {
const QString kPhrase = QStringLiteral("Как дела?");
// The record key is three flag characters followed by the phrase. Accepting the phrase with 1
// looks up 101, so the third character must match the number that open_on passes.
const QString kKey = QStringLiteral("101Как дела?");
// Its key starts with the other's: editing one must leave the other alone.
const QString kLonger = QStringLiteral("101Как дела? А у тебя?||z1");
// Listed in row order: Command8 belongs to the first visible row, Command9 to the second and
// Command10 to the third. The comparisons with the filled rows rely on this order.
const QStringList kRemoveButtons = {QStringLiteral("Command8"), QStringLiteral("Command9"),
                                    QStringLiteral("Command10")};
// The controls that deletion mode disables together. The expected lists elsewhere are six long to
// match, so a name added here changes those counts as well.
const QStringList kReplyControls = {QStringLiteral("Command2"), QStringLiteral("Command3"), QStringLiteral("Command4"),
                                    QStringLiteral("Command5"), QStringLiteral("Text2"),    QStringLiteral("Command6")};

// Returns one value per name in the order given, so a single comparison covers a whole group of
// controls.
QList<bool> shown(const WindowDriver& d, const QStringList& names) {
  QList<bool> out;
  for (const QString& n : names) out << d.visible(n);
  return out;
}

QList<bool> enabled(const WindowDriver& d, const QStringList& names) {
  QList<bool> out;
  for (const QString& n : names) out << d.enabled(n);
  return out;
}

// Opens the window on a base holding the phrase with `replies` and accepts it.
bool open_on(WindowDriver& d, const QString& replies) {
  // The phrase's record is written last, after the longer key and a blank line. Tests read it back
  // with base().last() and expect the two lines before it to stay as they are.
  d.write_base({kLonger, "", kKey + "||" + replies});
  if (!d.open()) return false;
  d.accept_phrase(kPhrase, 1);
  // An open window is not enough: false is also returned when the phrase was accepted but no
  // replies were found for it, so callers stop before testing an empty view.
  return d.window->state().reply_count() > 0;
}
}  // namespace

class BrowsingTest : public QObject {
  Q_OBJECT

 private slots:
  void delete_reply_data();
  void delete_reply();
  void deletion_mode_toggle();
  void deletes_the_reply_its_row_shows();
  void delete_phrase_leaves_the_longer_key();
  void analysis_through_the_button();
  void analysis_in_deletion_mode_leaves_no_delete_buttons();
  void analysis_edges_data();
  void analysis_edges();
  void every_control_is_named();
};

void BrowsingTest::delete_reply_data() {
  QTest::addColumn<QString>("replies");
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("record");  // empty: the record is gone
  QTest::addColumn<int>("scroll_after");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QString>("status");

  const QString held = QStringLiteral("Имеется уже готовых ответов: ");
  // Position 2 shows items 2 to 4, so the button of the third row deletes item 4, d4. Three
  // replies then fit the three rows and the position falls back to 1. The digit ending each reply
  // selects its mood text: 1 Нормально, 2 Радость, 3 Бурное веселье.
  QTest::newRow("item 4 of four at position 2")
      << "a1|b2|c3|d4" << 2 << "Command10" << kKey + "||a1|b2|c3" << 1
      << QStringList{"1 a Нормально", "2 b Радость", "3 c Бурное веселье"} << held + "3";
  // Removing b2 moves c3 up to row 2. It is renumbered but keeps its own mood digit, and the third
  // row is left empty.
  QTest::newRow("middle of three") << "a1|b2|c3" << 1 << "Command9" << kKey + "||a1|c3" << 1
                                   << QStringList{"1 a Нормально", "2 c Бурное веселье", ""} << held + "2";
  QTest::newRow("last item") << "a1|b2|c3" << 1 << "Command10" << kKey + "||a1|b2" << 1
                             << QStringList{"1 a Нормально", "2 b Радость", ""} << held + "2";
  // The second reply becomes number 1 and keeps its 0, shown as Конец (выход).
  QTest::newRow("first item") << "a1|b0" << 1 << "Command8" << kKey + "||b0" << 1
                              << QStringList{"1 b Конец (выход)", "", ""} << held + "1";
  // Deleting the only reply removes the whole record instead of leaving a key without replies, and
  // the status returns to being ready for an answer.
  QTest::newRow("the only reply") << "a1" << 1 << "Command8" << QString() << 1 << QStringList{"", "", ""}
                                  << "Готовность к вводу ответа";
}

void BrowsingTest::delete_reply() {
  QFETCH(QString, replies);
  QFETCH(int, position);
  QFETCH(QString, button);
  QFETCH(QString, record);
  QFETCH(int, scroll_after);
  QFETCH(QStringList, rows);
  QFETCH(QString, status);

  WindowDriver d;
  QVERIFY(open_on(d, replies));
  // The position is set before deletion mode starts, so the mode has to attach its buttons to the
  // rows already scrolled into view.
  d.scroll()->setValue(position);
  d.click("Command7");
  d.click(button);

  QStringList expected{kLonger, ""};
  if (!record.isEmpty()) expected << record;
  // The whole base is compared, so the deletion may touch neither the longer key nor the blank
  // line.
  QCOMPARE(d.base(), expected);
  QCOMPARE(d.scroll()->value(), scroll_after);
  QCOMPARE(d.rows(), rows);
  QCOMPARE(d.text("Label7"), status);

  if (record.isEmpty()) {
    // No reply left: out of deletion mode, ready for a first reply again.
    QCOMPARE(d.light(), "Зелёный");
    QCOMPARE(d.text("Command7"), "Удаление ответов (на выбор)");
    QVERIFY(d.enabled("Command7"));
    QCOMPARE(enabled(d, kReplyControls), QList<bool>(6, true));
    QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, false));
  } else {
    // Still in deletion mode: every filled row keeps its delete button.
    QCOMPARE(d.light(), "Жёлтый");
    QCOMPARE(d.text("Command7"), "Отмена удаления ответов");
    QList<bool> filled;
    // After deleting from three replies two rows are filled, which expects true, true, false: an
    // empty row must not offer a delete button.
    for (const QString& row : rows) filled << !row.isEmpty();
    QCOMPARE(shown(d, kRemoveButtons), filled);
  }
}

void BrowsingTest::deletion_mode_toggle() {
  WindowDriver d;
  QVERIFY(open_on(d, "a1|b2|c3|d4|e5"));
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, false));

  d.click("Command7");
  QCOMPARE(d.text("Command7"), "Отмена удаления ответов");
  QCOMPARE(d.get("Command7")->palette().color(QPalette::Button), QColor(0xFF, 0x80, 0xFF));
  QCOMPARE(enabled(d, kReplyControls), QList<bool>(6, false));
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, true));
  // Typing into the disabled reply box does nothing.
  d.type("Text2", "нет");
  QCOMPARE(d.text("Text2"), QString());

  // The scroll bar stays usable in deletion mode. Position 3 of five replies shows items 3 to 5,
  // so all three rows are filled and keep their buttons.
  d.scroll()->setValue(3);
  QCOMPARE(d.rows().first(), "3 c Бурное веселье");
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, true));

  d.click("Command7");
  // This caption differs from the one shown after the last reply was deleted, so the two cases
  // need their own expected texts.
  QCOMPARE(d.text("Command7"), "Удаление ответов (выборочно)");
  QCOMPARE(d.get("Command7")->palette().color(QPalette::Button), QColor(0xFF, 0x00, 0x00));
  QCOMPARE(enabled(d, kReplyControls), QList<bool>(6, true));
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, false));
  // Entering the mode, scrolling and leaving it again must not alter the record.
  QCOMPARE(d.base().last(), kKey + "||a1|b2|c3|d4|e5");
}

void BrowsingTest::deletes_the_reply_its_row_shows() {
  WindowDriver d;
  QVERIFY(open_on(d, "a1|b2|c3|d4|e5"));
  d.scroll()->setValue(3);
  // A new reply is shown in the first row while the scroll bar stays put.
  d.accept_reply("новый");
  QCOMPARE(d.rows().first(), "1 новый Нормально");
  QCOMPARE(d.scroll()->value(), 3);

  d.click("Command7");
  // The first row shows the new reply although the scroll bar stands at 3. Taking the item from
  // the bar would delete c3; the expected record still has a1 to e5 and has lost only the new one.
  d.click("Command8");
  QCOMPARE(d.base().last(), kKey + "||a1|b2|c3|d4|e5");
}

void BrowsingTest::delete_phrase_leaves_the_longer_key() {
  WindowDriver d;
  QVERIFY(open_on(d, "a1|b2"));
  // Command6 removes the record with all its replies in one step, while the record whose key
  // merely begins with the same text stays.
  d.click("Command6");
  QCOMPARE(d.base(), (QStringList{kLonger, ""}));

  QCOMPARE(d.light(), "Красный");
  QCOMPARE(d.text("Label7"), "Отсутствие готовности к вводу ответа");
  QVERIFY(d.enabled("Frame1"));
  QVERIFY(!d.enabled("Frame2"));
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  // The phrase stays in the box and can be edited, which lets the click on Command1 further down
  // accept it again without typing.
  QCOMPARE(d.text("Text1"), kPhrase);
  QVERIFY(!d.get<QPlainTextEdit>("Text1")->isReadOnly());
  QVERIFY(d.focused("Text1"));
  // Unlike a return to phrase entry, both deletion buttons stay enabled.
  QVERIFY(d.enabled("Command6"));
  QVERIFY(d.enabled("Command7"));

  // Accepted again, the phrase has no record left.
  d.click("Command1");
  QCOMPARE(d.light(), "Зелёный");
  QCOMPARE(d.window->state().reply_count(), 0);
}

void BrowsingTest::analysis_through_the_button() {
  WindowDriver d;
  d.write_base({"101привет||a1", "011как дела?||b1", "111привет||c1", "001привет||d1", "016кто такой ты?||e1"});
  QVERIFY(d.open());
  d.accept_phrase("привет", 1);
  // Three records hold this phrase under different flags. Only 101 matches what was accepted, so
  // one reply is found, not three.
  QCOMPARE(d.window->state().reply_count(), 1);

  d.click("Command11");
  // The result is read directly after the click without waiting, so on a base this small the
  // analysis has to finish before the click returns.
  QCOMPARE(d.persona.lines(paths::base(1)), (QStringList{"016кто такой ты?||e1", "011как дела?||b1", "101привет||a1",
                                                         "111привет||c1", "001привет||d1"}));
  QCOMPARE(d.persona.lines(paths::base(3)), (QStringList{"016кто такой ты?||e1", "011как дела?||b1", "111привет||c1"}));

  auto* bar = d.get<training_ui::ProgressBox>("Picture5");
  QVERIFY(bar->full());
  const QImage drawn = bar->grab().toImage();
  // Samples the last column at half height, which shows that the green is really painted up to the
  // right edge; full() alone would only tell the stored state.
  QCOMPARE(QColor(drawn.pixel(drawn.width() - 1, drawn.height() / 2)), QColor(0x00, 0x80, 0x00));
  QVERIFY(d.visible("Label12"));
  QCOMPARE(d.text("Label12"), "Анализ закончен");
  QCOMPARE(d.text("Command11"), "Начать анализ");

  // Back in phrase entry with an empty phrase box.
  QCOMPARE(d.text("Text1"), QString());
  QCOMPARE(d.text("Label7"), "Отсутствие готовности к вводу ответа");
  QCOMPARE(d.light(), "Красный");
  QVERIFY(d.enabled("Frame1"));
  QVERIFY(!d.enabled("Frame2"));
  QVERIFY(d.enabled("Frame3"));
  QCOMPARE(d.window->state().reply_count(), 0);
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));

  // The next accepted reply clears the bar and the label.
  d.accept_phrase("привет");
  d.accept_reply("новый");
  QVERIFY(!d.visible("Label12"));
  QVERIFY(!bar->full());
  // Clearing must bring the ground back to grey as well as empty the bar.
  QCOMPARE(bar->ground(), QColor(0xC0, 0xC0, 0xC0));
}

void BrowsingTest::analysis_in_deletion_mode_leaves_no_delete_buttons() {
  WindowDriver d;
  // The second phrase has a single reply, so rows 2 and 3 stay empty when it is accepted after the
  // analysis.
  d.write_base({"101Пока||x1", kKey + "||a1|b2|c3"});
  QVERIFY(d.open());
  d.accept_phrase(kPhrase, 1);
  d.click("Command7");
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, true));

  d.click("Command11");
  // The buttons keep their enabled states, the reply view is empty.
  QVERIFY(!d.enabled("Command6"));
  // The caption still offers to cancel the deletion although no delete button is visible, so it
  // says nothing about whether rows can be deleted.
  QCOMPARE(d.text("Command7"), "Отмена удаления ответов");
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, false));

  // A phrase with one reply: a button left over row 3 would delete it.
  d.accept_phrase("Пока");
  QCOMPARE(d.window->state().reply_count(), 1);
  QCOMPARE(shown(d, kRemoveButtons), QList<bool>(3, false));
  QCOMPARE(d.base().first(), "101Пока||x1");
}

void BrowsingTest::analysis_edges_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("unwritable");
  QTest::newRow("empty base") << QStringList{} << false;
  QTest::newRow("blank line only") << QStringList{""} << false;
  QTest::newRow("sorted base cannot be written") << QStringList{"101привет||a1"} << true;
}

void BrowsingTest::analysis_edges() {
  QFETCH(QStringList, lines);
  QFETCH(bool, unwritable);
  WindowDriver d(TrainingWindow::Mode::School);
  d.write_base(lines);
  // A directory at the path of the sorted base makes writing that file fail, while the training
  // base stays readable.
  if (unwritable) QVERIFY(QDir().mkpath(d.persona.path(paths::base(1))));
  QVERIFY(d.open());
  d.click("Command11");

  // The bar fills, the caption returns and the phrase frame is enabled again whether or not the
  // analysis succeeded; only the label and the message tell the outcomes apart.
  QVERIFY(d.get<training_ui::ProgressBox>("Picture5")->full());
  QCOMPARE(d.text("Command11"), "Начать анализ");
  QVERIFY(d.enabled("Frame1"));
  QCOMPARE(d.base(), lines);
  auto* message = d.get<QMessageBox>("Message");
  // A failed analysis is not reported as finished, and the person is told why.
  QCOMPARE(d.visible("Label12"), !unwritable);
  QCOMPARE(message->isVisible(), unwritable);
  if (unwritable) QVERIFY(message->text().contains(paths::base(1)));
  // A base without records still produces a sorted base, and it has no lines.
  if (!unwritable) QCOMPARE(d.persona.lines(paths::base(1)), QStringList{});
}

void BrowsingTest::every_control_is_named() {
  QStringList names{"Obuchenie", "Label13",  "Command12", "Frame1",    "Frame2",   "Frame3",   "Frame4",
                    "Label1",    "Text1",    "Label3",    "Check1",    "Label2",   "Check3",   "Label4",
                    "Command1",  "Label8",   "Command4",  "Image1",    "Command5", "Picture3", "Label7",
                    "Label6",    "Text2",    "Command3",  "Command2",  "Line1",    "Label9",   "Label10",
                    "VScroll1",  "Command6", "Command7",  "Command11", "Picture5", "Label12"};
  for (int m = 12; m <= 19; ++m) names << QStringLiteral("Check%1").arg(m);
  names << QStringList{"Text13", "Text3",    "Text6",  "Command8", "Text14", "Text7",
                       "Text8",  "Command9", "Text15", "Text9",    "Text10", "Command10"};

  WindowDriver d;
  // The phrase is handed over before opening, so the click on Command1 below has something to
  // accept.
  d.hand_over("101", "Привет");
  QVERIFY(d.open());
  for (const QString& name : names) {
    // findChild searches descendants only and would not find the window itself, so its own name is
    // handled apart.
    QWidget* w = name == "Obuchenie" ? d.window.get() : d.window->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->accessibleDescription(), name);
    QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(name));
  }
  QCOMPARE(d.get("Check13")->accessibleName(), "Радость");
  QCOMPARE(d.get("Command1")->accessibleName(), "Нажми эту кнопку, когда начальная фраза будет готова");
  // Timer1 is no widget and has no accessible name or description, so only its presence is
  // checked, outside the loop.
  QVERIFY(d.window->findChild<QTimer*>("Timer1"));

  // Changing captions and pictures are read out as they change.
  d.click("Command1");
  QCOMPARE(d.get("Label7")->accessibleName(), "Готовность к вводу ответа");
  QVERIFY(d.get("Picture3")->accessibleName().startsWith("Зелёный"));
  d.click("Command4");
  QCOMPARE(d.get("Image1")->accessibleName(), "Смайлик ответа: Радость");
}

QTEST_MAIN(BrowsingTest)
#include "tst_browsing.moc"
