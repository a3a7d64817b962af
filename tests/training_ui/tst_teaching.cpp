// Teaching through the window: the hand-over, the phrase and its flags and
// mood, replies and their moods, and what reaches the training base.
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "training/ui/training_widgets.h"
#include "window_driver.h"

using namespace talven;
using namespace talven::testing;

namespace {
const QString kHandoverFile = paths::kHandover;
}

// Each test builds its own WindowDriver over a throw-away persona, works the window by clicks and
// keys, then compares what the window shows with the lines of the base file. QtTest runs a slot
// whose name ends in _data first and repeats the slot of the same name for each of its rows.
class TeachingTest : public QObject {
  Q_OBJECT

 private slots:
  void hand_over_data();
  void hand_over();
  void order_box_normalises_what_is_there();
  void released_smiley_falls_back_to_the_first();
  void phrase_with_replies_shows_the_first_three();
  void first_reply_appends_and_duplicates_are_dropped();
  void more_than_a_hundred_replies();
  void reply_mood_cycles();
  void typed_text_data();
  void typed_text();
  void blank_phrase_data();
  void blank_phrase();
  void missing_base_is_created();
  void back_to_phrase_entry_keeps_the_phrase();
  void closing_and_reopening_starts_afresh();
  void stays_usable_over_a_disabled_main_window();
};

// The code's digits are the order box, the self-use box and the mood, in that order. The key
// column is what the base must hold in the end: the same three digits with the phrase directly
// behind them. A smiley of 0 means that none is pressed on opening.
void TeachingTest::hand_over_data() {
  QTest::addColumn<bool>("file");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("order");
  QTest::addColumn<bool>("self_use");
  QTest::addColumn<int>("smiley");
  QTest::addColumn<QString>("key");

  // 102 reads as order kept, no self-use, mood 2, so Check13 is the pressed smiley.
  QTest::newRow("person's line") << true << "102"
                                 << "Привет" << true << false << 2 << "102Привет";
  // With only two digits there is no mood to press, yet the stored key needs one: acceptance fills
  // in 1, so 10 becomes 101.
  QTest::newRow("opening remark") << true << "10"
                                  << "Здравствуй!" << true << false << 0 << "101Здравствуй!";
  // Arrives as it was and is put in free order, without lower-casing, when accepted.
  QTest::newRow("idle remark in free order") << true << "016"
                                             << "кто Ты такой?" << false << true << 6 << "016Ты кто такой?";
  // 7 and 2 both leave their boxes clear, and a clear box is stored as 0, so 723 comes back as
  // 003.
  QTest::newRow("digits other than 1 untick") << true << "723"
                                              << "Ну?" << false << false << 3 << "003Ну?";
  QTest::newRow("no file") << false << ""
                           << "" << true << false << 0 << "";
}

void TeachingTest::hand_over() {
  QFETCH(bool, file);
  QFETCH(QString, code);
  QFETCH(QString, text);
  QFETCH(bool, order);
  QFETCH(bool, self_use);
  QFETCH(int, smiley);
  QFETCH(QString, key);

  WindowDriver d;
  if (file) d.hand_over(code, text);
  QVERIFY(d.open());

  QCOMPARE(d.text("Text1"), text);
  QCOMPARE(d.get<QAbstractButton>("Check1")->isChecked(), order);
  QCOMPARE(d.get<QAbstractButton>("Check3")->isChecked(), self_use);
  // Moods 1 to 8 sit on Check12 to Check19. Comparing every button with the expected mood also
  // proves that no second one is pressed, and for smiley 0 that none is.
  for (int m = 1; m <= 8; ++m) QCOMPARE(d.pressed(QStringLiteral("Check%1").arg(11 + m)), m == smiley);
  // Opening uses the hand-over up: the file must be gone even before the phrase is accepted.
  QVERIFY(!d.persona.exists(kHandoverFile));
  QCOMPARE(d.light(), "Красный");
  QCOMPARE(d.text("Label7"), "Отсутствие готовности к вводу ответа");

  if (!file) {
    // Plain phrase entry, and the person is told the file was missing.
    auto* message = d.get<QMessageBox>("Message");
    QVERIFY(message->isVisible());
    QVERIFY(message->text().contains(kHandoverFile));
    return;
  }
  d.click("Command1");
  d.accept_reply("Да");
  // A record is the key, two bars, then the replies, each with its mood digit stuck to its end.
  // Да1 is the reply Да in mood 1, the mood a reply has when nobody changes it.
  QCOMPARE(d.base(), QStringList{key + "||Да1"});
}

void TeachingTest::order_box_normalises_what_is_there() {
  WindowDriver d;
  QVERIFY(d.open());
  d.type("Text1", "Ты кто такой?");
  // The box starts ticked, so this click unticks it and sorts the words at once: they are
  // lower-cased and the closing question mark stays at the end.
  d.click("Check1");
  QCOMPARE(d.text("Text1"), "кто такой ты?");
  d.click("Check1");  // ticking changes nothing
  QCOMPARE(d.text("Text1"), "кто такой ты?");
  d.click("Check1");
  QCOMPARE(d.text("Text1"), "кто такой ты?");

  // Typed after the unticking: sorted on acceptance, its upper case kept.
  d.type("Text1", " Вася");
  // The box now holds "кто такой ты? Вася". Sorting puts the capital В before the small letters,
  // and the question mark, no longer at the end of the text, is dropped.
  d.click("Command1");
  QCOMPARE(d.text("Text1"), "Вася кто такой ты");
  d.accept_reply("Ок");
  QCOMPARE(d.base(), QStringList{"001Вася кто такой ты||Ок1"});
}

void TeachingTest::released_smiley_falls_back_to_the_first() {
  WindowDriver d;
  QVERIFY(d.open());
  d.click("Check14");
  // The smileys exclude one another: pressing mood 5 lets go of mood 3. The choice in the state is
  // the button number less 11, here 16 - 11 = 5.
  d.click("Check16");
  QVERIFY(!d.pressed("Check14"));
  QVERIFY(d.pressed("Check16"));
  QCOMPARE(d.window->state().phrase_mood_choice, 5);
  d.click("Check16");  // released: none is pressed now
  QVERIFY(!d.pressed("Check16"));

  // The mood argument is left at 0, so the driver presses no smiley and the window itself has to
  // choose one.
  d.accept_phrase("Привет");
  QVERIFY(d.pressed("Check12"));
  d.accept_reply("Привет");
  QCOMPARE(d.base(), QStringList{"101Привет||Привет1"});
}

void TeachingTest::phrase_with_replies_shows_the_first_three() {
  WindowDriver d;
  // The first record begins with the whole wanted phrase and goes on. Matching by prefix alone
  // would show its reply z instead of the five below it.
  d.write_base({"101Как дела? А у тебя?||z1", "101Как дела?||a1|b2|c3|d4|e5"});
  QVERIFY(d.open());
  d.accept_phrase("Как дела?", 1);

  QCOMPARE(d.rows(), (QStringList{"1 a Нормально", "2 b Радость", "3 c Бурное веселье"}));
  QCOMPARE(d.scroll()->minimum(), 1);
  // The scroll value is the number of the reply in the top row, so with five replies and three
  // rows it ends at 5 - 3 + 1 = 3, where the last row shows reply 5.
  QCOMPARE(d.scroll()->maximum(), 3);
  QCOMPARE(d.scroll()->value(), 1);
  QCOMPARE(d.text("Label7"), "Имеется уже готовых ответов: 5");
  QCOMPARE(d.light(), "Жёлтый");
  QVERIFY(d.enabled("Command6"));
  QVERIFY(d.enabled("Command7"));
  QVERIFY(!d.enabled("Frame1"));
  QVERIFY(d.enabled("Frame2"));
  QVERIFY(d.get<QPlainTextEdit>("Text1")->isReadOnly());
  QVERIFY(!d.get<QPlainTextEdit>("Text2")->isReadOnly());
  QCOMPARE(d.ground("Text3"), QColor(0xC0, 0xFF, 0xC0));
  QVERIFY(d.focused("Text2"));

  d.scroll()->setValue(3);
  QCOMPARE(d.rows(), (QStringList{"3 c Бурное веселье", "4 d Злоба и обида", "5 e Ухмылка"}));
}

// The record format has no cap on replies, so neither has the window.
void TeachingTest::more_than_a_hundred_replies() {
  WindowDriver d;
  QStringList items;
  // Counted downwards because new replies go in front, so the oldest stands last. The appended 1
  // is the mood: "ответ 1001" is reply text "ответ 100" in mood 1.
  for (int i = 100; i >= 1; --i) items << QStringLiteral("ответ %1").arg(i) + QLatin1Char('1');
  d.write_base({"101Как дела?||" + items.join(QLatin1Char('|'))});
  QVERIFY(d.open());
  d.accept_phrase("Как дела?", 1);
  d.accept_reply("ответ 101");
  QCOMPARE(d.text("Label7"), "Имеется уже готовых ответов: 101");
  QCOMPARE(d.base(), (QStringList{"101Как дела?||ответ 1011|" + items.join(QLatin1Char('|'))}));
  QCOMPARE(d.rows().first(), "1 ответ 101 Нормально");
}

void TeachingTest::first_reply_appends_and_duplicates_are_dropped() {
  WindowDriver d;
  // The empty last line is deliberate: the new record must go after it, and the line itself must
  // survive.
  d.write_base({"101привет||a1", ""});
  QVERIFY(d.open());
  d.accept_phrase("Как дела?", 1);
  // Green means ready with no replies yet; the light turns yellow once the phrase has at least
  // one.
  QCOMPARE(d.light(), "Зелёный");
  QCOMPARE(d.text("Label7"), "Готовность к вводу ответа");
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  QVERIFY(!d.enabled("Command7"));

  d.accept_reply("Хорошо");
  QCOMPARE(d.base(), (QStringList{"101привет||a1", "", "101Как дела?||Хорошо1"}));
  QCOMPARE(d.light(), "Жёлтый");
  QCOMPARE(d.text("Label7"), "Имеется уже готовых ответов: 1");
  QCOMPARE(d.rows().first(), "1 Хорошо Нормально");
  QVERIFY(d.enabled("Command7"));
  QCOMPARE(d.text("Text2"), "Хорошо");

  // Pressed again at once: the same text and mood is a duplicate.
  const QByteArray before = d.persona.bytes(kBase0);
  // The accepted text is still in the box, so this click offers it a second time. The box is
  // emptied, but the file must stay the same byte for byte.
  d.click("Command2");
  QCOMPARE(d.text("Text2"), QString());
  QCOMPARE(d.persona.bytes(kBase0), before);
  QCOMPARE(d.text("Label7"), "Имеется уже готовых ответов: 1");

  // The same text in another mood is a new reply, put in front.
  d.click("Command4");
  d.accept_reply("Хорошо");
  QCOMPARE(d.base().last(), "101Как дела?||Хорошо2|Хорошо1");
  QCOMPARE(d.rows(), (QStringList{"1 Хорошо Радость", "2 Хорошо Нормально", ""}));
}

void TeachingTest::reply_mood_cycles() {
  WindowDriver d;
  QVERIFY(d.open());
  d.accept_phrase("Пока", 1);
  // The picture's accessible name carries the mood after a colon and a space; only that part is
  // compared.
  const auto face = [&d] { return d.get("Image1")->accessibleName().section(": ", 1); };
  QCOMPARE(face(), "Нормально");
  QStringList up;
  // There are nine moods, so nine clicks come round to the first again, which shows that the cycle
  // has no dead end in either direction.
  for (int i = 0; i < 9; ++i) {
    d.click("Command4");
    up << face();
  }
  QCOMPARE(up, (QStringList{"Радость", "Бурное веселье", "Злоба и обида", "Ухмылка", "Неожиданность", "Поддразнивание",
                            "Грусть и печаль", "Конец (выход)", "Нормально"}));
  QStringList down;
  for (int i = 0; i < 9; ++i) {
    d.click("Command5");
    down << face();
  }
  QCOMPARE(down, (QStringList{"Конец (выход)", "Грусть и печаль", "Поддразнивание", "Неожиданность", "Ухмылка",
                              "Злоба и обида", "Бурное веселье", "Радость", "Нормально"}));
  QVERIFY(!d.get<training_ui::PictureBox>("Image1")->picture().isNull());

  // One step back from the first mood gives the last, Конец (выход). It is stored as 0, which
  // keeps the mood a single digit at the end of the reply.
  d.click("Command5");
  d.accept_reply("До встречи");
  QCOMPARE(d.base(), QStringList{"101Пока||До встречи0"});
  QCOMPARE(d.text("Text6"), "Конец (выход)");
}

// An empty reply column means that the phrase itself is refused and no reply is typed. The base
// column lists all the records expected afterwards.
void TeachingTest::typed_text_data() {
  QTest::addColumn<QString>("phrase");
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QStringList>("base");
  QTest::addColumn<bool>("refused");

  QTest::newRow("line break in the phrase") << "Как\nдела?"
                                            << "да" << QStringList{"101Как дела?||да1"} << false;
  QTest::newRow("line break in the reply") << "Привет"
                                           << "Как\nты" << QStringList{"101Привет||Как ты1"} << false;
  QTest::newRow("reply trimmed") << "Привет"
                                 << "  да  " << QStringList{"101Привет||да1"} << false;
  // Three blanks shrink to one space and not to nothing, so the stored reply is a space followed
  // by its mood digit.
  QTest::newRow("blank reply") << "Привет"
                               << "   " << QStringList{"101Привет|| 1"} << false;
  QTest::newRow("bar in the phrase") << "а|б"
                                     << "" << QStringList{} << true;
  // The bar separates the fields of a record, so it cannot be part of a text. The phrase was
  // accepted here, yet the base stays empty because a record is written only with its first reply.
  QTest::newRow("bar in the reply") << "Привет"
                                    << "да|нет" << QStringList{} << true;
}

void TeachingTest::typed_text() {
  QFETCH(QString, phrase);
  QFETCH(QString, reply);
  QFETCH(QStringList, base);
  QFETCH(bool, refused);

  WindowDriver d(TrainingWindow::Mode::School);
  QVERIFY(d.open());
  d.accept_phrase(phrase, 1);
  if (!reply.isEmpty()) d.accept_reply(reply);

  QCOMPARE(d.base(), base);
  auto* message = d.get<QMessageBox>("Message");
  QCOMPARE(message->isVisible(), refused);
  if (!refused) return;
  QVERIFY(message->text().contains(u'|'));
  // The text stays in its box for the person to mend.
  if (reply.isEmpty()) {
    QCOMPARE(d.text("Text1"), phrase);
    // A refused phrase leaves the window in phrase entry, with the reply side still shut.
    QVERIFY(!d.enabled("Frame2"));
  } else {
    QCOMPARE(d.text("Text2"), reply);
    QCOMPARE(d.light(), "Зелёный");
  }
}

void TeachingTest::blank_phrase_data() {
  QTest::addColumn<bool>("school");
  QTest::addColumn<QString>("box");
  QTest::newRow("talven3 keeps the blanks") << false << "   ";
  QTest::newRow("school shows one space") << true << " ";
}

void TeachingTest::blank_phrase() {
  QFETCH(bool, school);
  QFETCH(QString, box);
  WindowDriver d(school ? TrainingWindow::Mode::School : TrainingWindow::Mode::InTalven3);
  QVERIFY(d.open());
  d.accept_phrase("   ");
  QCOMPARE(d.text("Text1"), box);
  // Whatever the box shows, both modes work with a single space as the phrase, and that space is
  // what stands after 101 in the record.
  QCOMPARE(d.window->state().current_phrase, " ");
  d.accept_reply("Что молчишь?");
  QCOMPARE(d.base(), QStringList{"101 ||Что молчишь?1"});

  // The deletion key finds the record again.
  d.click("Command7");
  d.click("Command8");
  QCOMPARE(d.base(), QStringList{});
}

void TeachingTest::missing_base_is_created() {
  WindowDriver d(TrainingWindow::Mode::School, false);
  QVERIFY(d.open());
  d.accept_phrase("Привет");
  // The file must exist as soon as the phrase is accepted, before there is any reply to store.
  QVERIFY(d.persona.exists(kBase0));
  QCOMPARE(d.light(), "Зелёный");
  d.accept_reply("Здравствуй");
  QCOMPARE(d.base(), QStringList{"101Привет||Здравствуй1"});
}

void TeachingTest::back_to_phrase_entry_keeps_the_phrase() {
  WindowDriver d;
  d.write_base({"102Как дела?||a1|b2"});
  QVERIFY(d.open());
  d.accept_phrase("Как дела?", 2);
  QCOMPARE(d.rows().first(), "1 a Нормально");

  d.click("Command3");
  QCOMPARE(d.light(), "Красный");
  QCOMPARE(d.text("Label7"), "Отсутствие готовности к вводу ответа");
  QVERIFY(!d.enabled("Frame2"));
  QVERIFY(d.enabled("Frame1"));
  QVERIFY(!d.enabled("Command6"));
  QVERIFY(!d.enabled("Command7"));
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  QCOMPARE(d.ground("Text3"), QColor(0xC0, 0xC0, 0xC0));
  QCOMPARE(d.text("Text2"), QString());
  QVERIFY(d.get<QPlainTextEdit>("Text2")->isReadOnly());
  QCOMPARE(d.text("Text1"), "Как дела?");
  QVERIFY(!d.get<QPlainTextEdit>("Text1")->isReadOnly());
  QVERIFY(d.focused("Text1"));
  // The mood stays pressed along with the text, so accepting again below without choosing anything
  // finds the same 102 record. With mood 1 the key would be 101 and the rows would stay empty.
  QVERIFY(d.pressed("Check13"));
  QCOMPARE(d.window->state().reply_count(), 0);

  d.click("Command1");
  QCOMPARE(d.rows(), (QStringList{"1 a Нормально", "2 b Радость", ""}));
}

void TeachingTest::closing_and_reopening_starts_afresh() {
  WindowDriver d;
  d.write_base({"102Как дела?||a1|b2"});
  d.hand_over("102", "Как дела?");
  QVERIFY(d.open());
  d.click("Command1");
  QCOMPARE(d.window->state().reply_count(), 2);

  QSignalSpy closed(d.window.get(), &TrainingWindow::closed);
  d.click("Command12");
  QCOMPARE(closed.count(), 1);
  QVERIFY(!d.window->isVisible());

  // Closing only hides the window; the driver keeps the object and open() shows it again. The
  // second hand-over therefore tests that old state is cleared, not that a new window starts
  // empty.
  d.hand_over("101", "Что нового?");
  QVERIFY(d.open());
  QCOMPARE(d.text("Text1"), "Что нового?");
  QCOMPARE(d.window->state().reply_count(), 0);
  QCOMPARE(d.light(), "Красный");
  QVERIFY(!d.enabled("Command6"));
  d.click("Command1");
  QCOMPARE(d.text("Label7"), "Готовность к вводу ответа");
  QCOMPARE(d.light(), "Зелёный");
  // The new phrase has no record, so a reply of the earlier phrase in these rows would be a
  // leftover.
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
}

void TeachingTest::stays_usable_over_a_disabled_main_window() {
  WindowDriver d;
  QWidget main;
  main.show();
  main.setEnabled(false);
  d.hand_over("101", "Привет");
  // Built here because open() would make the window without a parent; it keeps a window that is
  // already there.
  d.window = std::make_unique<TrainingWindow>(TrainingWindow::Mode::InTalven3, d.persona.root(), &main);
  QVERIFY(d.open());
  QVERIFY(d.window->isEnabled());
  d.click("Command1");
  QCOMPARE(d.light(), "Зелёный");

  // Disabled again while the window is open: the window keeps working.
  main.setEnabled(true);
  main.setEnabled(false);
  QVERIFY(d.window->isEnabled());
  d.window->close();
  // main is declared after d and so is destroyed first. The window has to go before that, or main
  // could delete its child while d still owns it.
  d.window.reset();
}

QTEST_MAIN(TeachingTest)
#include "tst_teaching.moc"
