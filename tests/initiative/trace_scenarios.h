#pragma once
// One turn or remark for each way the persona finds its words, on a persona
// and draws made for it, with the record it leaves (AnswerTrace); the trace's
// own test and the explanation's test look at the same ones.
#include <QTest>

#include "engine/answer_trace.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "initiative/remarks.h"

namespace talven::testing {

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
  void remark() {
    IdleRemark(ctx);
    QCOMPARE(random.remaining(), 0);
  }
};

// "Как дела" taken by pass 1; the reply of mood 2 said.
inline void turn_exact_phrase(TraceFixture& f) {
  f.character({.threshold = 100});
  f.dominant_slot(3);
  f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2|Плохо8")});
  f.draws({0.0});  // the gate of pass 1
  f.reply_draws();
  f.turn(QStringLiteral("Как дела"));
}

// Stored in the sorted form of a free-order phrase: no text pass can take it, W1 does.
inline void turn_word_set(TraceFixture& f) {
  f.character({.threshold = 100});
  f.dominant_slot(2);
  f.persona.write_lines(paths::base(1), {QStringLiteral("001дела как||Нормально1")});
  f.repeat(0.0, 9);  // eight open gates that find nothing, then W1's
  f.reply_draws();
  f.turn(QStringLiteral("как дела"));
}

// "Ну харашо!" read as "хорошо", the filler left out.
inline void turn_tolerant_reading(TraceFixture& f) {
  f.character({.threshold = 75});
  f.dominant_slot(3);
  f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||Отлично!2")});
  f.repeat(kShut, 10);
  f.reply_draws();
  f.turn(QStringLiteral("Ну харашо!"));
}

// Nothing taught: line 2 of base6, with a prefix and a suffix.
inline void turn_stock_answer(TraceFixture& f) {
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
}

// A taught reply chosen, its words given up for the face: the talk chance is 0.
inline void turn_words_given_up(TraceFixture& f) {
  f.character({.threshold = 100, .talk = 0});
  f.dominant_slot(3);
  f.persona.write_lines(paths::base(1), {QStringLiteral("101Как дела||Хорошо!2")});
  f.draws({0.0});
  f.draws({0.5, 0.0, 0.5});  // h 50 above a talk chance of 0: the words give way
  f.pick(0, 8000);
  f.turn(QStringLiteral("Как дела"));
}

// The person's first line after the opening remark: no answer.
inline void turn_after_greeting(TraceFixture& f) {
  f.state.transcript_lines[1] = QStringLiteral("TALVEN:  Привет!");
  f.pick(0, 8000);
  f.turn(QStringLiteral("Здравствуй"));
}

// In silence: the self-use phrase of mood 2, line 2 of base3.
inline void remark_in_silence(TraceFixture& f) {
  f.dominant_slot(3);
  f.state.current_talk_chance = 100;
  f.persona.write_lines(paths::base(3), {QStringLiteral("101Ну?||Да1"), QStringLiteral("112Скучаешь?||Нет1")});
  f.draws({0.5, 0.0, 0.0, 0.0});  // the slot, d, r, the one phrase of mood 2
  f.pick(0, 8000);
  f.remark();
}

}  // namespace talven::testing
