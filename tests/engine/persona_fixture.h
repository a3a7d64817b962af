#pragma once
// A persona directory, dialogue state, screen, recording timers and scripted
// draws for driving turns and remarks. The defaults keep every search gate
// shut (threshold -1) and the persona always willing to talk.
#include <QStringList>
#include <QTest>
#include <initializer_list>

#include "common/dialogue_state.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/problems.h"
#include "emotion/character_file.h"
#include "engine/answer_trace.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "engine/take_turn.h"
#include "support/recording_timers.h"
#include "support/scripted_random.h"
#include "support/temp_persona.h"

namespace talven::testing {

// A draw that keeps a gate shut at any threshold below 99.
inline constexpr double kShut = 0.999;

struct CharacterValues {
  int face_only = 30;
  int threshold = -1;
  int talk = 100;
  int human_weight = 50;
  int prefix = 0;
  int suffix = 0;
};

struct PersonaFixture {
  TempPersona persona;
  DialogueState state;
  ScreenModel screen;
  RecordingTimers timers;
  ScriptedRandom random;
  Problems problems;
  Context ctx{state, screen, timers, random, persona.root(), &problems};

  PersonaFixture() {
    settings(0, QStringLiteral("Маша"));
    character({});
    history({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) persona.write_lines(paths::base(n), {});
  }

  void settings(int text_only, const QString& name) const {
    persona.write_lines(paths::kSettings, {number_item_text(text_only), name});
  }

  // Writes the character file and puts its values in the state, as the mood timer would.
  void character(const CharacterValues& v) {
    QStringList lines;
    for (int w : {4, 300, 260, 90, 25, 80, 70, 90, 25}) lines.append(number_item_text(w));
    for (int p : {v.face_only, v.threshold, v.talk, v.human_weight}) lines.append(number_item_text(p));
    lines << QStringLiteral("14.02.24") << number_item_text(v.prefix) << number_item_text(v.suffix);
    persona.write_lines(paths::kCharacter, lines);
    apply_character(state, load_character_file(persona.root(), nullptr));
  }

  void history(const QList<int>& items) const { persona.write_numbers(paths::kHistory, items); }
  QList<int> history() const {
    QList<int> out;
    for (const QString& line : persona.lines(paths::kHistory)) out.append(line.trimmed().toInt());
    return out;
  }

  // Mood probabilities that put all the weight on one slot, so any slot draw gives it.
  void dominant_slot(int slot) {
    for (int k = 1; k <= 9; ++k) state.mood_chances[k] = 0;
    state.mood_chances[slot] = 1000000;
  }

  void draws(std::initializer_list<double> values) {
    for (double v : values) random.push(v);
  }
  void repeat(double value, int times) {
    for (int i = 0; i < times; ++i) random.push(value);
  }
  void pick(int k, double n) { random.push_pick(k, n); }

  QStringList log() const { return persona.lines(paths::kDialogueLog); }
};

// A turn after the twelve passes: the gates as the script says at threshold
// 75, one stock answer of mood 1, the turn's trace and kept bases; each turn
// must take exactly the draws scripted for it.
struct AnsweringFixture : PersonaFixture {
  AnswerTrace trace;
  PersonaBases bases;

  AnsweringFixture() {
    character({.threshold = 75});
    persona.write_lines(paths::base(6), {QStringLiteral("Понятно.1")});
    ctx.trace = &trace;
    ctx.bases = &bases;
  }

  // The twelve passes with every gate shut: eight text passes, then W1 and W2 for each record.
  static int shut_draws(int records) { return 8 + 2 * records; }

  // A stock answer of mood 1 in words, no prefix, the silence timer.
  void stock_draws(int records) {
    repeat(kShut, shut_draws(records));
    draws({0.9, 0.5, 0.0, 0.0, 0.5, 0.5});
    pick(0, 8000);
  }

  void turn(const QString& entry) {
    screen.text1 = entry;
    OnSmiley(ctx, 1);
    QCOMPARE(random.remaining(), 0);
  }
};

}  // namespace talven::testing
