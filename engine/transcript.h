#pragma once
// The eight dialogue lines shown in Text2..Text9, each with its three-character
// code: order flag "1", self-use flag "0" and a mood digit for the lines of a
// turn; remarks bring codes of their own.
#include <QString>

#include "common/dialogue_state.h"
#include "engine/context.h"
#include "engine/screen_model.h"

namespace talven {

// Both speaker prefixes are nine characters long; the hand-over file cuts them off by length.
inline const QString kPersonPrefix = QStringLiteral("Человек: ");
inline const QString kPersonaPrefix = QStringLiteral("TALVEN:  ");

// "10" and the mood digit.
QString turn_code(int mood);

// Puts the line into the first empty place from the top; when all eight are
// in use, the top line and its code are dropped first. The boxes show the result.
void TranscriptAppend(DialogueState& state, ScreenModel& screen, const QString& line, const QString& code);

// The persona says answer_text in `mood`: the speech box with its speaker
// prefix, its face, a line of the dialogue log and one of the transcript;
// the trace records the words.
void say_line(Context& ctx, int mood, const QString& code);

// How many lines, counted from the top, the idle remark takes to be in use.
int transcript_lines_in_use(const DialogueState& state);

}  // namespace talven
