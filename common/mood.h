#pragma once
// Moods 1..8 of smileys, faces and replies; 0 is the end of the conversation.
// A MoodSlot 1..9 indexes the nine-slot weights: slot 1 is the end, slot m+1
// is mood m.
#include <QChar>
#include <QString>

namespace talven {

inline constexpr int kMoodCount = 8;
inline constexpr int kSlotCount = 9;

// "Нормально" .. "Грусть и печаль", and "Конец (выход)" for 0; empty otherwise.
QString mood_caption(int mood);

// What the persona does with its face in mood 1..8, in words, where no picture
// is shown ("*молча улыбается*"); for 0, leaving without a word. Empty otherwise.
// The one table of talven3's text-only display and of talven-chat.
QString mood_in_words(int mood);

inline constexpr int slot_of_mood(int mood) { return mood + 1; }
inline constexpr int mood_of_slot(int slot) { return slot - 1; }
inline constexpr bool is_mood(int m) { return m >= 1 && m <= kMoodCount; }

// A mood written as one decimal digit.
inline QChar mood_code(int mood) { return QChar(u'0' + mood); }

// The numeric value a character has as a MoodCode: its digit, else 0.
inline int mood_value(QChar c) { return c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0' : 0; }

// The mood of a line: the value of its last character (0 for an empty line).
inline int line_mood(const QString& line) { return line.isEmpty() ? 0 : mood_value(line.back()); }

}  // namespace talven
