// How the persona found its words, as the turn and the remarks record it at
// the moment they decide.
#include <QTest>

#include "engine/phrase_search.h"
#include "trace_scenarios.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Checks the record a turn or a remark leaves of its own decisions. A test builds a TraceFixture,
// whose constructor hooks its trace into the context, runs a scenario that writes the bases and
// scripts the draws, and then compares the trace with what that script must lead to. This helper
// compares the mood part with the dialogue state after the turn, so it also shows that the chances
// and the talk chance in the trace are the ones the state ended with.
void check_mood(const TraceFixture& f, int drawn, int used) {
  QCOMPARE(f.trace.mood.slot_drawn, drawn);
  QCOMPARE(f.trace.mood.slot_used, used);
  QCOMPARE(f.trace.mood.mood_chances, f.state.mood_chances);
  QCOMPARE(f.trace.mood.current_talk_chance, f.state.current_talk_chance);
  // The per-mille weights the draw used, all on the dominant slot.
  QVERIFY(f.trace.mood.slot_weights[drawn] > 900);
}

}  // namespace

class AnswerTraceTest : public QObject {
  Q_OBJECT

 private slots:
  void pass_one() {
    TraceFixture f;
    turn_exact_phrase(f);
    const AnswerTrace& t = f.trace;
    QCOMPARE(t.kind, TraceKind::Answer);
    QCOMPARE(t.person_line, QStringLiteral("Как дела"));
    QCOMPARE(t.found_by, FoundBy::Pass);
    QCOMPARE(t.pass, 1);
    QVERIFY(t.has_record);
    // The record keeps the stored line whole as well as in parts. The three characters in front
    // split into order flag 1, self-use flag 0 and phrase mood 1; the replies keep their mood
    // digit, which the spoken text loses.
    QCOMPARE(t.record.line, QStringLiteral("101Как дела||Хорошо!2|Плохо8"));
    QCOMPARE(t.record.order_flag, QChar(u'1'));
    QCOMPARE(t.record.self_use_flag, QChar(u'0'));
    QCOMPARE(t.record.phrase_mood, 1);
    QCOMPARE(t.record.phrase, QStringLiteral("Как дела"));
    QCOMPARE(t.record.replies, (QStringList{"Хорошо!2", "Плохо8"}));
    // Replies count from 1. Slot 3 asks for mood 2, so «Хорошо!2» is taken and «Плохо8» is passed
    // over.
    QCOMPARE(t.record.chosen, 1);
    QVERIFY(!t.record.words_dropped);
    QCOMPARE(t.shown, Shown::Words);
    QCOMPARE(t.said, QStringLiteral("Хорошо!"));
    QCOMPARE(t.mood_shown, 2);
    QVERIFY(!t.ended);
    check_mood(f, 3, 3);
    QVERIFY(t.prefix.isEmpty() && t.suffix.isEmpty());
  }

  void word_set() {
    TraceFixture f;
    turn_word_set(f);
    QCOMPARE(f.trace.found_by, FoundBy::Pass);
    QCOMPARE(f.trace.pass, kPassW1);
    QCOMPARE(f.trace.record.order_flag, QChar(u'0'));
    QCOMPARE(f.trace.said, QStringLiteral("Нормально"));
  }

  void tolerant() {
    TraceFixture f;
    turn_tolerant_reading(f);
    QCOMPARE(f.trace.found_by, FoundBy::Tolerant);
    // Pass 0 means that none of the numbered passes found the phrase.
    QCOMPARE(f.trace.pass, 0);
    // A dropped filler is not a reading: «ну» goes to fillers, and the corrected «харашо» is the
    // one entry here.
    QCOMPARE(f.trace.readings.size(), 1);
    QCOMPARE(reading_text(f.trace.readings.first()), QStringLiteral("харашо → хорошо"));
    QCOMPARE(f.trace.fillers, QStringList{"ну"});
    QCOMPARE(f.trace.record.phrase, QStringLiteral("хорошо"));
    QCOMPARE(f.trace.said, QStringLiteral("Отлично!"));
  }

  void stock_answer_with_prefix_and_suffix() {
    TraceFixture f;
    turn_stock_answer(f);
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
    check_mood(f, 2, 2);
  }

  void face_alone() {
    TraceFixture f;
    turn_words_given_up(f);
    QCOMPARE(f.trace.shown, Shown::FaceAlone);
    QVERIFY(f.trace.said.isEmpty());
    // The choice stays in the record although nothing was said; words_dropped is what tells this
    // case from a spoken reply.
    QCOMPARE(f.trace.record.chosen, 1);
    QVERIFY(f.trace.record.words_dropped);
    QCOMPARE(f.trace.mood_shown, 2);
    QCOMPARE(f.trace.mood.current_talk_chance, 0);
  }

  void opening_exchange() {
    TraceFixture f;
    turn_after_greeting(f);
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
    // OpeningRemark is called directly and not through the fixture's turn() or remark(), so the
    // check that the script was used up has to stand here.
    QCOMPARE(f.random.remaining(), 0);
    const AnswerTrace& t = f.trace;
    QCOMPARE(t.kind, TraceKind::OpeningRemark);
    QCOMPARE(t.found_by, FoundBy::Remark);
    QCOMPARE(t.source.file, paths::base(2));
    QCOMPARE(t.source.line, 2);
    QCOMPARE(t.said, QStringLiteral("Привет, Маша!"));
    QCOMPARE(t.mood_shown, 2);
    check_mood(f, 3, 3);
  }

  void idle_remark() {
    TraceFixture f;
    remark_in_silence(f);
    QCOMPARE(f.trace.kind, TraceKind::IdleRemark);
    QCOMPARE(f.trace.source.file, paths::base(3));
    QCOMPARE(f.trace.source.line, 2);
    QCOMPARE(f.trace.said, QStringLiteral("Скучаешь?"));
    QCOMPARE(f.trace.mood_shown, 2);
    check_mood(f, 3, 3);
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
    // A slot goes with the mood one below it. Slot 1 ended the talk, and the farewell said is of
    // mood 1, which belongs to slot 2, so the slot drawn and the slot used differ here.
    QCOMPARE(f.trace.mood.slot_drawn, 1);
    QCOMPARE(f.trace.mood.slot_used, 2);
  }
};

QTEST_GUILESS_MAIN(AnswerTraceTest)
#include "tst_answer_trace.moc"
