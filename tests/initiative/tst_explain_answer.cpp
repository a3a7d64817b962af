// "Почему ты так ответил?" in words, from the record real turns and remarks
// make: each kind of finding says how it was found, with the phrase, the
// replies and the one said, the base and line, and the mood drawn.
#include <QTest>

#include "engine/explain_answer.h"
#include "trace_scenarios.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Checks the Russian wording made from a recorded trace: explain gives it in parts,
// explanation_line in one line. A scenario runs a real turn or remark first, so the text is tested
// on a record the engine filled itself and not on one made by hand. This helper looks for a part
// of a longer text and prints both on a failure. A check that fails inside it returns from the
// helper alone, and the test goes on to its next line.
void contains(const QString& text, const QString& part) {
  QVERIFY2(text.contains(part), qPrintable(QStringLiteral("«%1» lacks «%2»").arg(text, part)));
}

}  // namespace

class ExplainAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  void the_exact_phrase() {
    TraceFixture f;
    turn_exact_phrase(f);
    const Explanation e = explain(f.trace);
    QCOMPARE(e.person_line, QStringLiteral("Как дела"));
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил: «Хорошо!»."));
    contains(e.how,
             QStringLiteral("Ответ нашёлся среди выученных фраз: точно та же фраза (сравнение 1 из двенадцати)"));
    contains(e.how, QStringLiteral("Выученная фраза «Как дела» стоит в твоей реплике."));
    QCOMPARE(e.phrase, QStringLiteral("Как дела"));
    // The closing digit of a reply becomes the name of its mood: 2 turns into «Радость» and 8 into
    // «Грусть и печаль».
    QCOMPARE(e.replies, (QStringList{"Хорошо! — Радость", "Плохо — Грусть и печаль"}));
    // An index into e.replies, counted from 0, while the trace counts the same reply as 1.
    QCOMPARE(e.chosen, 0);
    contains(e.mood, QStringLiteral("Выпало: «Радость»"));
    QCOMPARE(e.slot_drawn, 3);
    QVERIFY(e.chances[3] >= 99);  // all the weight on one slot
    QVERIFY(e.weights[3] > 90);
    // Entry 10 of the weights is not a slot: it carries the talk chance.
    QCOMPARE(e.weights[10], f.state.current_talk_chance);
    QVERIFY(e.teachable);
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «Как дела» (точно та же фраза)"));
  }

  void the_words_in_any_order() {
    TraceFixture f;
    turn_word_set(f);
    const Explanation e = explain(f.trace);
    contains(e.how, QStringLiteral("те же слова в любом порядке (сравнение 9 из двенадцати)"));
    contains(e.how, QStringLiteral("Порядок слов во фразе «дела как» свободный"));
    // The phrase is shown as stored, «дела как», not in the order the person typed it.
    QCOMPARE(e.phrase, QStringLiteral("дела как"));
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «дела как» (те же слова в любом порядке)"));
  }

  void the_tolerant_search_says_what_it_read() {
    TraceFixture f;
    turn_tolerant_reading(f);
    const Explanation e = explain(f.trace);
    contains(e.how, QStringLiteral("понял тебя по смыслу"));
    contains(e.how, QStringLiteral("прочитал «харашо» как «хорошо» (похоже на опечатку)"));
    contains(e.how, QStringLiteral("пропустил слово «ну»"));
    contains(e.how, QStringLiteral("подошла выученная фраза «хорошо»"));
    QCOMPARE(e.replies, QStringList{"Отлично! — Радость"});
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «хорошо» (по смыслу: «харашо» как «хорошо»)"));
  }

  void a_stock_answer_of_its_mood() {
    TraceFixture f;
    turn_stock_answer(f);
    const Explanation e = explain(f.trace);
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил: «Ну Понятно. вот.»."));
    contains(e.how, QStringLiteral("Ни одна выученная фраза не подошла, поэтому TALVEN взял запасной ответ настроения "
                                   "«Нормально» (Person/base6.tv3, строка 2)"));
    contains(e.how, QStringLiteral("присказку «Ну»"));
    // A stock answer comes from no taught record, so there is no phrase and no list of replies to
    // show; the base and the line in e.how stand in for them.
    QVERIFY(e.phrase.isEmpty() && e.replies.isEmpty());
    QCOMPARE(explanation_line(f.trace), QStringLiteral("ни одна выученная фраза не подошла: запасной ответ из "
                                                       "Person/base6.tv3, строка 2, с присказкой из Person/base4.tv3"));
  }

  void a_taught_reply_given_up_for_the_face() {
    TraceFixture f;
    turn_words_given_up(f);
    const Explanation e = explain(f.trace);
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил без слов, только лицом: «Радость»."));
    contains(e.how, QStringLiteral("выбрал ответ «Хорошо!», но решил промолчать"));
    // The reply stays marked in the list even though it was not said, so the reader can see which
    // one was given up.
    QCOMPARE(e.chosen, 0);
  }

  void the_line_after_the_greeting() {
    TraceFixture f;
    turn_after_greeting(f);
    const Explanation e = explain(f.trace);
    contains(e.answer, QStringLiteral("выслушал"));
    contains(e.how, QStringLiteral("первая реплика после приветствия"));
    // No mood is drawn for the line after the greeting, and slot 0 stands for that.
    QCOMPARE(e.slot_drawn, 0);
    // A line that got no answer can still be taught one; the remark below cannot, because there is
    // no line of the person behind it.
    QVERIFY(e.teachable);
  }

  void an_idle_remark_from_its_base() {
    TraceFixture f;
    remark_in_silence(f);
    const Explanation e = explain(f.trace);
    QVERIFY(e.person_line.isEmpty());
    QVERIFY(!e.teachable);
    QCOMPARE(e.answer, QStringLiteral("TALVEN сказал: «Скучаешь?»."));
    contains(e.how, QStringLiteral("Пока ты молчишь, TALVEN сам заговорил"));
    contains(e.how, QStringLiteral("(Person/base3.tv3, строка 2)"));
    contains(e.mood, QStringLiteral("Выпало: «Радость»"));
    QCOMPARE(explanation_line(f.trace),
             QStringLiteral("в тишине TALVEN сам спрашивает выученную фразу из Person/base3.tv3, строка 2"));
  }

  // A remark that shows nothing leaves the record of the persona's last line.
  void the_last_line_outlives_a_silent_remark() {
    TraceFixture f;
    AnswerTrace last;
    // A second record beside ctx.trace: the trace is filled by the newest remark, while this one
    // keeps the last line the persona really said.
    f.ctx.last_line = &last;
    remark_in_silence(f);
    QCOMPARE(last.said, QStringLiteral("Скучаешь?"));
    f.settings(1, QStringLiteral("Маша"));  // text only: a remark not said shows no face either
    f.state.current_talk_chance = 0;
    // The third draw, 0.5, gives an r of 50, which is not below the talk chance of 0, so the
    // remark stays unsaid.
    f.draws({0.5, 0.0, 0.5});
    f.pick(0, 8000);
    f.remark();
    // The two records part here: the trace already tells of the silent remark, while last still
    // holds «Скучаешь?».
    QCOMPARE(f.trace.shown, Shown::Nothing);
    QCOMPARE(last.said, QStringLiteral("Скучаешь?"));
  }
};

QTEST_GUILESS_MAIN(ExplainAnswerTest)
#include "tst_explain_answer.moc"
