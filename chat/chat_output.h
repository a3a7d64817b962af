#pragma once
// How talven-chat prints a reaction: a line of text ("TALVEN (радость): ..."),
// the line that says how the answer was found, or one JSON object.
#include <QByteArray>
#include <QString>

#include "chat/reaction.h"

namespace talven {

// The mood as a lower-case word ("радость"); 0, the end of the talk, is "прощание".
QString mood_word(int mood);
QString mood_emoji(int mood);
// What a face alone says, as stage words: "*молча улыбается*".
QString face_words(int mood);

// The persona's line; for a refused line, the refusal.
QString reaction_text(const Reaction& reaction, bool emoji);
// How the answer was found, in words; empty for a refused line.
QString account_text(const Reaction& reaction);
// "  [откуда: ...]".
QString explain_line(const Reaction& reaction);
// One JSON object on one line, UTF-8, without the line end.
QByteArray json_line(const Reaction& reaction);

}  // namespace talven
