// How the persona found its words, as the turn and the remarks record it at
// the moment they decide.
#include <QTest>

#include "engine/answer_trace.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "initiative/remarks.h"

using namespace talven;
using namespace talven::testing;

namespace {

struct TraceFixture : PersonaFixture {
  AnswerTrace trace;
  TraceFixture() { ctx.trace = &trace; }

  // The slot, the eligible reply, h; then the prefix and suffix chances and the silence timer.
  void reply_draws(double h = 0.5) {
    draws({0.5, 0.0, h, 0.5, 0.5});
    pick(0, 8000);
  }
  void turn(const QString& entry) {
    screen.text1 = entry;
    OnSmiley(ctx, 1);
    QCOMPARE(random.remaining(), 0);
  }
  void check_mood(int drawn, int used) {
    QCOMPARE(trace.mood.slot_drawn, drawn);
    QCOMPARE(trace.mood.slot_used, used);
    QCOMPARE(trace.mood.mood_chances, state.mood_chances);
    QCOMPARE(trace.mood.current_talk_chance, state.current_talk_chance);
    // The per-mille weights the draw used, all on the dominant slot.
    QVERIFY(trace.mood.slot_weights[drawn] > 900);
  }
};

}  // namespace

class AnswerTraceTest : public QObject {
  Q_OBJECT

 private slots:
  void pass_one() {
    TraceFixture f;
    f.character({.threshold = 100});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2|Плохо8")});
    f.draws({0.0});  // the gate of pass 1
    f.reply_draws();
    f.turn(QStringLiteral("Как дела"));
    const AnswerTrace& t = f.trace;
    QCOMPARE(t.kind, TraceKind::Answer);
    QCOMPARE(t.person_line, QStringLiteral("Как дела"));
    QCOMPARE(t.found_by, FoundBy::Pass);
    QCOMPARE(t.pass, 1);
    QVERIFY(t.has_record);
    QCOMPARE(t.record.line, QStringLiteral("101Как дела||Хорошо!2|Плохо8"));
    QCOMPARE(t.record.order_flag, QChar(u'1'));
    QCOMPARE(t.record.self_use_flag, QChar(u'0'));
    QCOMPARE(t.record.phrase_mood, 1);
    QCOMPARE(t.record.phrase, QStringLiteral("Как дела"));
    QCOMPARE(t.record.replies, (QStringList{"Хорошо!2", "Плохо8"}));
    QCOMPARE(t.record.chosen, 1);
    QVERIFY(!t.record.words_dropped);
    QCOMPARE(t.shown, Shown::Words);
    QCOMPARE(t.said, QStringLiteral("Хорошо!"));
    QCOMPARE(t.mood_shown, 2);
    QVERIFY(!t.ended);
    f.check_mood(3, 3);
    QVERIFY(t.prefix.isEmpty() && t.suffix.isEmpty());
  }

  void word_set() {
    TraceFixture f;
    f.character({.threshold = 100});
    f.dominant_slot(2);
    // Stored in the sorted form of a free-order phrase: no text pass can take it.
    f.persona.write_lines(paths::base(1), {QStringLiteral("001дела как||Нормально1")});
    f.repeat(0.0, 9);  // eight open gates that find nothing, then W1's
    f.reply_draws();
    f.turn(QStringLiteral("как дела"));
    QCOMPARE(f.trace.found_by, FoundBy::Pass);
    QCOMPARE(f.trace.pass, kPassW1);
    QCOMPARE(f.trace.record.order_flag, QChar(u'0'));
    QCOMPARE(f.trace.said, QStringLiteral("Нормально"));
  }

  void tolerant() {
    TraceFixture f;
    f.character({.threshold = 75});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||Отлично!2")});
    f.repeat(kShut, 10);
    f.reply_draws();
    f.turn(QStringLiteral("Ну харашо!"));
    QCOMPARE(f.trace.found_by, FoundBy::Tolerant);
    QCOMPARE(f.trace.pass, 0);
    QCOMPARE(f.trace.readings.size(), 1);
    QCOMPARE(reading_text(f.trace.readings.first()), QStringLiteral("харашо → хорошо"));
    QCOMPARE(f.trace.fillers, QStringList{"ну"});
    QCOMPARE(f.trace.record.phrase, QStringLiteral("хорошо"));
    QCOMPARE(f.trace.said, QStringLiteral("Отлично!"));
  }

  void stock_answer_with_prefix_and_suffix() {
    TraceFixture f;
    f.character({.prefix = 100, .suffix = 100});
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(4), {QStringLiteral("Ну")});
    f.persona.write_lines(paths::base(5), {QStringLiteral("вот.")});
    f.persona.write_lines(paths::base(6), {QStringLiteral("Ура!2"), QStringLiteral("Понятно.1")});
    f.repeat(kShut, 8);
    f.draws({0.9, 0.5, 0.0, 0.0});  // g, the slot, the one line of mood 1, h
    f.draws({0.0, 0.0, 0.0, 0.0});  // a prefix and a suffix
    f.pick(0, 8000);
    f.turn(QStringLiteral("Привет"));
    const AnswerTrace& t = f.trace;
    QCOMPARE(t.found_by, FoundBy::Stock);
    QVERIFY(!t.has_record);
    QCOMPARE(t.source.file, paths::base(6));
    QCOMPARE(t.source.line, 2);
    QCOMPARE(t.source.text, QStringLiteral("Понятно.1"));
    QCOMPARE(t.prefix, QStringLiteral("Ну"));
    QCOMPARE(t.suffix, QStringLiteral("вот."));
    QCOMPARE(t.said, QStringLiteral("Ну Понятно. вот."));
    QCOMPARE(t.mood_shown, 1);
    f.check_mood(2, 2);
  }

  void face_alone() {
    TraceFixture f;
    f.character({.threshold = 100, .talk = 0});
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2")});
    f.draws({0.0});
    f.draws({0.5, 0.0, 0.5});  // h 50 above a talk chance of 0: the words give way
    f.pick(0, 8000);
    f.turn(QStringLiteral("Как дела"));
    QCOMPARE(f.trace.shown, Shown::FaceAlone);
    QVERIFY(f.trace.said.isEmpty());
    QCOMPARE(f.trace.record.chosen, 1);
    QVERIFY(f.trace.record.words_dropped);
    QCOMPARE(f.trace.mood_shown, 2);
    QCOMPARE(f.trace.mood.current_talk_chance, 0);
  }

  void opening_exchange() {
    TraceFixture f;
    f.state.transcript_lines[1] = QStringLiteral("TALVEN:  Привет!");
    f.pick(0, 8000);
    f.turn(QStringLiteral("Здравствуй"));
    QCOMPARE(f.trace.kind, TraceKind::OpeningExchange);
    QCOMPARE(f.trace.person_line, QStringLiteral("Здравствуй"));
    QCOMPARE(f.trace.found_by, FoundBy::Nothing);
    QCOMPARE(f.trace.shown, Shown::Nothing);
  }

  void opening_remark() {
    TraceFixture f;
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(2), {QStringLiteral("Здравствуй!1"), QStringLiteral("Привет, _name_!2")});
    f.timers.enable(TimerId::Timer3);
    f.draws({0.5, 0.0, 0.5});  // the slot, the one line of mood 2, r
    f.pick(0, 8000);
    OpeningRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    const AnswerTrace& t = f.trace;
    QCOMPARE(t.kind, TraceKind::OpeningRemark);
    QCOMPARE(t.found_by, FoundBy::Remark);
    QCOMPARE(t.source.file, paths::base(2));
    QCOMPARE(t.source.line, 2);
    QCOMPARE(t.said, QStringLiteral("Привет, Маша!"));
    QCOMPARE(t.mood_shown, 2);
    f.check_mood(3, 3);
  }

  void idle_remark() {
    TraceFixture f;
    f.dominant_slot(3);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(3), {QStringLiteral("101Ну?||Да1"), QStringLiteral("112Скучаешь?||Нет1")});
    f.draws({0.5, 0.0, 0.0, 0.0});  // the slot, d, r, the one phrase of mood 2
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.trace.kind, TraceKind::IdleRemark);
    QCOMPARE(f.trace.source.file, paths::base(3));
    QCOMPARE(f.trace.source.line, 2);
    QCOMPARE(f.trace.said, QStringLiteral("Скучаешь?"));
    QCOMPARE(f.trace.mood_shown, 2);
    f.check_mood(3, 3);
  }

  void idle_farewell() {
    TraceFixture f;
    f.dominant_slot(1);
    f.state.current_talk_chance = 100;
    f.persona.write_lines(paths::base(7), {QStringLiteral("Пока, _name_!1")});
    f.draws({0.5, 0.0, 0.0, 0.5, 0.0});  // slot 1, d, r, the farewell's slot, its line
    f.pick(0, 8000);
    IdleRemark(f.ctx);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.trace.kind, TraceKind::Farewell);
    QVERIFY(f.trace.ended);
    QCOMPARE(f.trace.source.file, paths::base(7));
    QCOMPARE(f.trace.said, QStringLiteral("Пока, Маша!"));
    QCOMPARE(f.trace.mood.slot_drawn, 1);
    QCOMPARE(f.trace.mood.slot_used, 2);
  }
};

QTEST_GUILESS_MAIN(AnswerTraceTest)
#include "tst_answer_trace.moc"
