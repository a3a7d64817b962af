#pragma once
// One human turn: from the entered line to the persona's answer.
#include "engine/context.h"

namespace talven {

inline constexpr int kEnterKey = 13;

// A key pressed in the entry box Text1 (its character code): Enter takes a
// turn in mood 1; every key then re-arms the silence timer Timer5.
void OnEntryKey(Context& ctx, int key_code);

// Smiley button Command1..Command8: the person states mood N and takes a turn.
void OnSmiley(Context& ctx, int mood);

void TakeTurn(Context& ctx);

// The first "_name_" in `text` becomes the person's name; later ones stay.
// Without a name, the placeholder goes with the comma that sets it off.
QString NameSubstitution(const QString& text, const QString& user_name);

// Int(Rnd × 8000) + 8000 ms: how a turn and every remark re-arm the silence timer.
void RearmSilenceTimer(Context& ctx);

}  // namespace talven
