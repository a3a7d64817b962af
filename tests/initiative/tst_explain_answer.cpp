// "Почему ты так ответил?" in words, from the record real turns and remarks
// make: each kind of finding says how it was found, with the phrase, the
// replies and the one said, the base and line, and the mood drawn.
#include <QTest>

#include "engine/explain_answer.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "initiative/remarks.h"

using namespace talven;
using namespace talven::testing;

namespace {

struct Explained : PersonaFixture {
  AnswerTrace trace;
  Explained() { ctx.trace = &trace; }

  // The slot, the eligible reply, h; then the prefix and suffix chances and the silence timer.
  void reply_draws() {
    draws({0.5, 0.0, 0.5, 0.5, 0.5});
    pick(0, 8000);
  }
  Explanation turn(const QString& entry) {
    screen.text1 = entry;
    OnSmiley(ctx, 1);
    if (random.remaining() != 0) qFatal("draws left over");
    return explain(trace);
  }
};

void contains(const QString& text, const QString& part) {
  QVERIFY2(text.contains(part), qPrintable(QStringLiteral("«%1» lacks «%2»").arg(text, part)));
}

}  // namespace

class ExplainAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  void the_exact_phrase() {
    Explained f;
    f.character({.threshold = 100});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2|Плохо8")});
    f.draws({0.0});
    f.reply_draws();
    const Explanation e = f.turn(QStringLiteral("Как дела"));
    QCOMPARE(e.person_line, QStringLiteral("Как дела"));
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил: «Хорошо!»."));
    contains(e.how,
             QStringLiteral("Ответ нашёлся среди выученных фраз: точно та же фраза (сравнение 1 из двенадцати)"));
    contains(e.how, QStringLiteral("Выученная фраза «Как дела» стоит в твоей реплике."));
    QCOMPARE(e.phrase, QStringLiteral("Как дела"));
    QCOMPARE(e.replies, (QStringList{"Хорошо! — Радость", "Плохо — Грусть и печаль"}));
    QCOMPARE(e.chosen, 0);
    contains(e.mood, QStringLiteral("Выпало: «Радость»"));
    QCOMPARE(e.slot_drawn, 3);
    QVERIFY(e.chances[3] >= 99);  // all the weight on one slot
    QVERIFY(e.weights[3] > 90);
    QCOMPARE(e.weights[10], f.state.current_talk_chance);
    QVERIFY(e.teachable);
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «Как дела» (точно та же фраза)"));
  }

  void the_words_in_any_order() {
    Explained f;
    f.character({.threshold = 100});
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(1), {QStringLiteral("001дела как||Нормально1")});
    f.repeat(0.0, 9);
    f.reply_draws();
    const Explanation e = f.turn(QStringLiteral("как дела"));
    contains(e.how, QStringLiteral("те же слова в любом порядке (сравнение 9 из двенадцати)"));
    contains(e.how, QStringLiteral("Порядок слов во фразе «дела как» свободный"));
    QCOMPARE(e.phrase, QStringLiteral("дела как"));
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «дела как» (те же слова в любом порядке)"));
  }

  void the_tolerant_search_says_what_it_read() {
    Explained f;
    f.character({.threshold = 75});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||Отлично!2")});
    f.repeat(kShut, 10);
    f.reply_draws();
    const Explanation e = f.turn(QStringLiteral("Ну харашо!"));
    contains(e.how, QStringLiteral("понял тебя по смыслу"));
    contains(e.how, QStringLiteral("прочитал «харашо» как «хорошо» (похоже на опечатку)"));
    contains(e.how, QStringLiteral("пропустил слово «ну»"));
    contains(e.how, QStringLiteral("подошла выученная фраза «хорошо»"));
    QCOMPARE(e.replies, QStringList{"Отлично! — Радость"});
    QCOMPARE(explanation_line(f.trace), QStringLiteral("выученная фраза «хорошо» (по смыслу: «харашо» как «хорошо»)"));
  }

  void a_stock_answer_of_its_mood() {
    Explained f;
    f.character({.prefix = 100, .suffix = 100});
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(4), {QStringLiteral("Ну")});
    f.persona.write_lines(paths::base(5), {QStringLiteral("вот.")});
    f.persona.write_lines(paths::base(6), {QStringLiteral("Ура!2"), QStringLiteral("Понятно.1")});
    f.repeat(kShut, 8);
    f.draws({0.9, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    f.pick(0, 8000);
    const Explanation e = f.turn(QStringLiteral("Привет"));
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил: «Ну Понятно. вот.»."));
    contains(e.how, QStringLiteral("Ни одна выученная фраза не подошла, поэтому TALVEN взял запасной ответ настроения "
                                   "«Нормально» (Person/base6.tv3, строка 2)"));
    contains(e.how, QStringLiteral("присказку «Ну»"));
    QVERIFY(e.phrase.isEmpty() && e.replies.isEmpty());
    QCOMPARE(explanation_line(f.trace), QStringLiteral("ни одна выученная фраза не подошла: запасной ответ из "
                                                       "Person/base6.tv3, строка 2, с присказкой из Person/base4.tv3"));
  }

  void a_taught_reply_given_up_for_the_face() {
    Explained f;
    f.character({.threshold = 100, .talk = 0});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2")});
    f.draws({0.0, 0.5, 0.0, 0.5});
    f.pick(0, 8000);
    const Explanation e = f.turn(QStringLiteral("Как дела"));
    QCOMPARE(e.answer, QStringLiteral("TALVEN ответил без слов, только лицом: «Радость»."));
    contains(e.how, QStringLiteral("выбрал ответ «Хорошо!», но решил промолчать"));
    QCOMPARE(e.chosen, 0);
  }

  void the_line_after_the_greeting() {
    Explained f;
    f.state.transcript_lines[1] = QStringLiteral("TALVEN:  Привет!");
    f.pick(0, 8000);
    const Explanation e = f.turn(QStringLiteral("Здравствуй"));
    contains(e.answer, QStringLiteral("выслушал"));
    contains(e.how, QStringLiteral("первая реплика после приветствия"));
    QCOMPARE(e.slot_drawn, 0);
    QVERIFY(e.teachable);
  }

  void an_idle_remark_from_its_base() {
    Explained f;
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(3), {QStringLiteral("101Ну?||Да1"), QStringLiteral("112Скучаешь?||Нет1")});
    f.draws({0.5, 0.0, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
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
    Explained f;
    AnswerTrace last;
    f.ctx.last_line = &last;
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(3), {QStringLiteral("112Скучаешь?||Нет1")});
    f.draws({0.5, 0.0, 0.0, 0.0});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(last.said, QStringLiteral("Скучаешь?"));
    f.settings(1, QStringLiteral("Маша"));  // text only: a remark not said shows no face either
    f.state.current_talk_chance = 0;
    f.draws({0.5, 0.0, 0.5});
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.trace.shown, Shown::Nothing);
    QCOMPARE(last.said, QStringLiteral("Скучаешь?"));
  }
};

QTEST_GUILESS_MAIN(ExplainAnswerTest)
#include "tst_explain_answer.moc"
