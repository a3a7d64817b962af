// The windows "Чему научить TALVEN?" and "Почему ты так ответил?" as a person
// uses them: what a conversation missed is listed with its counts, one line is
// taught from the list, the next turn answers it and it leaves the list, the
// lesson is undone byte for byte; the explanation of the last line, and
// another answer taught from it.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "emotion/ui/mood_chart_window.h"
#include "engine/missed_lines.h"
#include "shell/ui/missed_window.h"
#include "shell/ui/why_window.h"
#include "shell_fixture.h"
#include "training/ui/training_window.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Whole phrases only (threshold 100), so every gate opens at the steady draw
// of 0.5; always talks, never the face alone, no prefix.
void write_teachable_persona(const TempPersona& p) {
  // The file goes by position, one value to a line: 9 + 4 + 3 = 16 lines. Leaving one out or
  // adding one would shift the meaning of those after it.
  QStringList character;
  for (int w : {0, 300, 260, 90, 25, 80, 70, 90, 25}) character << number_item_text(w);
  for (int v : {0, 100, 100, 50}) character << number_item_text(v);
  character << QStringLiteral("14.02.24") << number_item_text(0) << number_item_text(0);
  p.write_lines(paths::kCharacter, character);
}

// A shell fixture with its window open and the first two timer steps done, ready for the person's
// lines. The persona has to be written before open(), so that the window starts with this
// character and not with another.
struct Desk : ShellFixture {
  Desk() {
    write_teachable_persona(persona);
    open();
    window->tick(TimerId::Timer4);
    window->tick(TimerId::Timer1);
  }
  // The line end stands for the Enter key that sends the line.
  void say(const QString& line) { type(line + QLatin1Char('\n')); }

  // Null when no child window is open and also when the open one is of another type, so one check
  // covers both.
  template <typename T>
  T* child() const {
    return qobject_cast<T*>(window->child_window());
  }
  // The list is checked after the window opens, and rows read earlier could still hold lines that
  // are about to leave. Waits up to ten seconds for the check to finish; null means no such window
  // or no end to the check, which callers test first.
  MissedWindow* open_missed() {
    action(QStringLiteral("teach_missed"))->trigger();
    MissedWindow* missed = child<MissedWindow>();
    if (!missed || !QTest::qWaitFor([missed] { return !missed->checking(); }, 10000)) return nullptr;
    return missed;
  }
  // The rows as "count text".
  static QStringList rows(const MissedWindow* missed) {
    // Column 0 is the count and column 2 the text, joined in the order shown, so comparing the
    // result checks the sorting as well.
    auto* list = missed->findChild<QTreeWidget*>(QStringLiteral("List1"));
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(2);
    return out;
  }
  static void press(QWidget* window, const QString& name) {
    auto* button = window->findChild<QPushButton*>(name);
    if (!button) qFatal("no button %s", qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Teaches `reply` in the open training window and closes it.
  void teach_in_training_window(const QString& phrase, const QString& reply) {
    TrainingWindow* training = child<TrainingWindow>();
    QVERIFY(training);
    // The hand-over file disappears once the training window has taken the phrase from it. Before
    // that the phrase box may still be empty.
    QVERIFY(QTest::qWaitFor([&] { return !persona.exists(paths::kHandover); }, 2000));
    auto* phrase_box = training->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    QCOMPARE(phrase_box->toPlainText(), phrase);
    // The order matters: Command1 accepts the phrase, then the reply is filled in and Command2
    // accepts it, and Command12 closes the window. After that the main window has no child and is
    // enabled again.
    training->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* reply_box = training->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    reply_box->setPlainText(reply);
    training->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    training->findChild<QPushButton*>(QStringLiteral("Command12"))->click();
    QVERIFY(!window->child_window());
    QVERIFY(window->isEnabled());
  }
};

// Answers the question box that the next click opens.
void answer_next_question(QMessageBox::StandardButton answer) {
  // Has to be called before the click that opens the box: the modal box blocks that click until it
  // is answered, and the zero timer fires inside the box's own event loop. If no message box is
  // active by then, nothing is pressed.
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) box->button(answer)->click();
  });
}

}  // namespace

// Every test talks to a Desk and then opens one of the two windows through its menu action.
// Lessons go to base(0); the analysis turns them into base(1), which the dialogue answers from, so
// a phrase written to base(0) by hand needs AnalyseVocabulary before the next line is said. While
// a child window is open the main window is disabled, so it has to be closed before the
// conversation goes on.
class WhatItMissedTest : public QObject {
  Q_OBJECT

 private slots:
  void taught_from_the_list_answered_at_once_and_undone() {
    Desk d;
    // "Кракозябра" with a capital counts with the two in small letters, which makes 3, and "шмяк"
    // makes 1.
    for (const char* line : {"кракозябра", "шмяк", "Кракозябра", "кракозябра"}) d.say(QString::fromUtf8(line));
    // Kept from before the lesson, to show later that undoing restores the same bytes and not
    // merely an equal meaning.
    const QByteArray before_lesson = d.persona.bytes(paths::base(0));

    MissedWindow* missed = d.open_missed();
    QVERIFY(missed);
    QCOMPARE(missed->objectName(), QStringLiteral("FormMissed"));
    QVERIFY(!d.window->isEnabled());
    QCOMPARE(Desk::rows(missed), (QStringList{"3 кракозябра", "1 шмяк"}));
    // Nothing has been taught in this conversation yet, so there is no lesson to undo.
    QVERIFY(!missed->findChild<QPushButton*>(QStringLiteral("Undo"))->isEnabled());

    // "Научить": the training window opens on the line, by the hand-over file.
    Desk::press(missed, QStringLiteral("Teach"));
    QVERIFY(d.child<TrainingWindow>());
    d.teach_in_training_window(QStringLiteral("кракозябра"), QStringLiteral("Сам ты кракозябра!"));
    // A failed check inside the helper leaves the helper alone, not this test, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed()) return;

    // Closing the window analysed the lesson: the next turn answers it.
    d.say(QStringLiteral("кракозябра"));
    QCOMPARE(d.log().last(), QStringLiteral("TALVEN:  Сам ты кракозябра!"));
    QCOMPARE(d.window->last_line().found_by, FoundBy::Pass);
    missed = d.open_missed();
    QVERIFY(missed);
    // The phrase now has an answer and is dropped with its count of 3; "шмяк" keeps its count of
    // 1.
    QCOMPARE(Desk::rows(missed), QStringList{"1 шмяк"});

    // Undone after the question: the base is as it was, and so is the answer.
    QPushButton* undo = missed->findChild<QPushButton*>(QStringLiteral("Undo"));
    QVERIFY(undo->isEnabled());
    // "No" comes first and must leave the lesson in the base; the "Yes" after it then has
    // something to undo.
    answer_next_question(QMessageBox::No);
    Desk::press(missed, QStringLiteral("Undo"));
    QVERIFY(d.persona.bytes(paths::base(0)) != before_lesson);
    answer_next_question(QMessageBox::Yes);
    Desk::press(missed, QStringLiteral("Undo"));
    QCOMPARE(d.persona.bytes(paths::base(0)), before_lesson);
    // Restoring base(0) is not enough: the dialogue reads base(1), so the phrase must be gone from
    // there as well, or it would still be answered.
    QVERIFY(!d.persona.lines(paths::base(1)).join(u'\n').contains(QStringLiteral("кракозябра")));
    QVERIFY(missed->findChild<QLabel*>(QStringLiteral("Status"))->text().startsWith(QStringLiteral("Последний урок")));
    // One lesson was taught and it is undone, so the button goes dead again.
    QVERIFY(!undo->isEnabled());
    Desk::press(missed, QStringLiteral("Close"));
    QVERIFY(d.window->isEnabled());
    d.say(QStringLiteral("кракозябра"));
    QCOMPARE(d.window->last_line().found_by, FoundBy::Stock);
  }

  void forgotten_and_answered_lines_leave_the_list() {
    Desk d;
    for (const char* line : {"раз", "два", "три"}) d.say(QString::fromUtf8(line));
    // Taught meanwhile, in school: the list leaves it out when it opens.
    d.persona.write_lines(paths::base(0), {QStringLiteral("101два||Два!1")});
    AnalyseVocabulary(d.persona.root(), {}, nullptr);
    MissedWindow* missed = d.open_missed();
    QVERIFY(missed);
    // "два" is left out because it is answered now. The other two have equal counts, and the later
    // one comes first: "три" before "раз".
    QCOMPARE(Desk::rows(missed), (QStringList{"1 три", "1 раз"}));
    QVERIFY(missed->findChild<QLabel*>(QStringLiteral("Status"))->text().contains(QStringLiteral("Уже выучено")));
    auto* list = missed->findChild<QTreeWidget*>(QStringLiteral("List1"));
    // Forget works on the current row. Index 1 is "раз", so "три" is what must remain.
    list->setCurrentItem(list->topLevelItem(1));
    Desk::press(missed, QStringLiteral("Forget"));
    QCOMPARE(Desk::rows(missed), QStringList{"1 три"});
    // Read back from the persona's directory: the line is gone from storage too, not just from the
    // view.
    QCOMPARE(read_missed_lines(d.persona.root(), nullptr).size(), 1);
    QTest::keyClick(missed, Qt::Key_Escape);
    QVERIFY(!d.window->child_window());
  }

  void the_last_line_explained_and_taught_another_answer() {
    Desk d;
    // One phrase with two replies, parted by a bar and each ending in a digit. Either may be
    // drawn, so the checks below ask the window which one was said.
    d.persona.write_lines(paths::base(0), {QStringLiteral("101как дела||Хорошо!1|Отлично!1")});
    AnalyseVocabulary(d.persona.root(), {}, nullptr);
    d.say(QStringLiteral("как дела"));
    d.window->tick(TimerId::Timer5);  // a remark in silence may come between
    d.action(QStringLiteral("why"))->trigger();
    auto* why = d.child<WhyWindow>();
    QVERIFY(why);
    QCOMPARE(why->objectName(), QStringLiteral("FormWhy"));
    QVERIFY(why->isVisible() && !d.window->isEnabled());
    const QString said = d.window->last_line().said;
    QCOMPARE(why->findChild<QLabel*>(QStringLiteral("PersonLine"))->text(), QStringLiteral("как дела"));
    QCOMPARE(why->findChild<QLabel*>(QStringLiteral("Answer"))->text(),
             QStringLiteral("TALVEN ответил: «%1».").arg(said));
    QVERIFY(why->findChild<QLabel*>(QStringLiteral("How"))->text().contains(QStringLiteral("точно та же фраза")));
    auto* replies = why->findChild<QListWidget*>(QStringLiteral("Replies"));
    QCOMPARE(replies->count(), 2);
    // Reply order follows the base line: "Хорошо!" is row 0, and otherwise "Отлично!" was said and
    // row 1 is meant. 1 - chosen is then the reply not used, which must not be marked in bold.
    const int chosen = said == QStringLiteral("Хорошо!") ? 0 : 1;
    QVERIFY(replies->item(chosen)->text().startsWith(QStringLiteral("► ")));
    QVERIFY(replies->item(chosen)->font().bold());
    QVERIFY(!replies->item(1 - chosen)->font().bold());
    auto* weights = why->findChild<ChartBarBox*>(QStringLiteral("weights_bars"));
    // The marked bar must be the slot that was really drawn for this line, not simply the one with
    // the largest weight.
    QCOMPARE(weights->marked(), d.window->last_line().mood.slot_drawn);

    Desk::press(why, QStringLiteral("TeachOther"));
    d.teach_in_training_window(QStringLiteral("как дела"), QStringLiteral("Потихоньку."));
    // The new reply goes in front and the two old ones keep their order behind it, all in one
    // record: another answer is added to the phrase, not put in place of the others.
    QVERIFY(d.persona.lines(paths::base(1)).contains(QStringLiteral("101как дела||Потихоньку.1|Хорошо!1|Отлично!1")));
  }

  void each_kind_of_answer_explained_data() {
    QTest::addColumn<QString>("line");  // "" for silence
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("the exact phrase") << "Как дела?"
                                      << "точно та же фраза (сравнение 1 из двенадцати)"
                                      << "Как дела?";
    // The same four words in another order. The caption must quote the phrase as it was taught,
    // not as the person typed it.
    QTest::newRow("the words in any order") << "дела у тебя как"
                                            << "те же слова в любом порядке (сравнение 9 из двенадцати)"
                                            << "как тебя у дела";
    QTest::newRow("the tolerant search") << "харашо"
                                         << "прочитал «харашо» как «хорошо»"
                                         << "хорошо";
    // An empty phrase means that no taught record was used, so the window must have no list of
    // replies at all. The idle remark below expects the same.
    QTest::newRow("a stock answer") << "кракозябра"
                                    << "Ни одна выученная фраза не подошла"
                                    << "";
    QTest::newRow("an idle remark") << ""
                                    << "Пока ты молчишь, TALVEN сам заговорил"
                                    << "";
  }
  void each_kind_of_answer_explained() {
    QFETCH(QString, line);
    QFETCH(QString, how);
    QFETCH(QString, phrase);
    Desk d;
    QStringList base = {QStringLiteral("101Как дела?||Хорошо!1"), QStringLiteral("001как тебя у дела||Нормально1"),
                        QStringLiteral("101хорошо||Вот и славно.1")};
    // Eight records that differ in the third digit and in the text: m = 3 gives "113Споём,
    // 3?||Давай1", since arg() fills both places of %1.
    for (int m = 1; m <= 8; ++m) base << QStringLiteral("11%1Споём, %1?||Давай1").arg(m);
    d.persona.write_lines(paths::base(0), base);
    AnalyseVocabulary(d.persona.root(), {}, nullptr);
    // An empty line stands for silence. One ordinary line is still said first, and the Timer5 tick
    // then brings the remark, which becomes the last line to be explained.
    if (line.isEmpty()) {
      d.say(QStringLiteral("кракозябра"));  // the persona wants to talk after a turn
      d.window->tick(TimerId::Timer5);
    } else {
      d.say(line);
    }
    d.action(QStringLiteral("why"))->trigger();
    auto* why = d.child<WhyWindow>();
    QVERIFY(why);
    const QString shown = why->findChild<QLabel*>(QStringLiteral("How"))->text();
    QVERIFY2(shown.contains(how), qPrintable(shown));
    auto* replies = why->findChild<QListWidget*>(QStringLiteral("Replies"));
    // The list of replies must exist exactly when a phrase is expected; this checks both
    // directions at once, and the caption is compared just when there is a list.
    QCOMPARE(replies != nullptr, !phrase.isEmpty());
    if (replies)
      QCOMPARE(why->findChild<QLabel*>(QStringLiteral("RepliesCaption"))->text(),
               QStringLiteral("Все ответы выученной фразы «%1»").arg(phrase));
    QVERIFY(why->findChild<QLabel*>(QStringLiteral("Mood"))->text().contains(QStringLiteral("Выпало")));
  }

  void a_remark_has_no_line_to_teach() {
    Desk d;
    // The greeting comes from base(2) on the Timer3 tick, before the person has typed anything, so
    // there is an answer to explain but no line behind it.
    d.persona.write_lines(paths::base(2), {QStringLiteral("Привет, _name_!1")});
    d.window->tick(TimerId::Timer3);
    d.action(QStringLiteral("why"))->trigger();
    auto* why = d.child<WhyWindow>();
    QVERIFY(why);
    // The label is not created at all, rather than left empty.
    QVERIFY(!why->findChild<QLabel*>(QStringLiteral("PersonLine")));
    QVERIFY(why->findChild<QLabel*>(QStringLiteral("How"))->text().contains(QStringLiteral("Это приветствие")));
    // Teaching another answer needs the person's phrase, and a greeting has none.
    QVERIFY(!why->findChild<QPushButton*>(QStringLiteral("TeachOther"))->isEnabled());
    Desk::press(why, QStringLiteral("Close"));
    QVERIFY(d.window->isEnabled());
  }

  void every_control_has_a_russian_name() {
    Desk d;
    d.say(QStringLiteral("кракозябра"));
    // The one line said above serves both windows: it was missed, so it is in the list, and its
    // stock answer can be explained. Each window is closed before the next is opened.
    for (const char* item : {"teach_missed", "why"}) {
      d.action(QLatin1String(item))->trigger();
      QWidget* child = d.window->child_window();
      QVERIFY(child);
      auto* missed = qobject_cast<MissedWindow*>(child);
      // For the explanation window the cast gives null and the wait ends at once; the list window
      // is given time to finish its check, so that its controls are in their final state.
      QVERIFY(QTest::qWaitFor([&] { return !missed || !missed->checking(); }, 10000));
      for (QWidget* w : child->findChildren<QWidget*>()) {
        // The parts of a list (its header, its scroll bars) are the list's.
        bool part = false;
        // Climbs from the parent to the window, leaving the window itself out. A widget directly
        // in the window has no step to take and is never part of a list.
        for (QWidget* up = w->parentWidget(); up && up != child; up = up->parentWidget())
          part = part || qobject_cast<QAbstractScrollArea*>(up);
        // Passed over are windows of their own, widgets hidden within this window and the inner
        // parts of scroll areas.
        if (w->isWindow() || !w->isVisibleTo(child) || part) continue;
        // Buttons, labels and lists are what a screen reader announces by name. Plain containers
        // are not asked for one, and a failure names both the control and its window.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w))
          QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName() + " of " + child->objectName()));
      }
      QTest::keyClick(child, Qt::Key_Escape);
      QVERIFY(!d.window->child_window());
    }
  }
};

QTEST_MAIN(WhatItMissedTest)
#include "tst_what_it_missed.moc"
