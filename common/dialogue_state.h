#pragma once
// The main window's state for the whole run: every handler of the main
// window (start-up, mood timer, opening and idle remarks, menus, the turn)
// reads and writes it. Fields start zero or empty.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/one_based.h"

namespace talven {

struct DialogueState {
  qint32 work_number = 0;                 // scratch, written once by the procedure that decides it
  OneBased<qint32, 8> history_tail;       // [1..4] person's last moods, [5..8] persona's; oldest first; 0 = none
  OneBased<QString, 8> transcript_lines;  // line i shown in Text2..Text9; "" = empty slot
  OneBased<QString, 9> transcript_codes;  // [1..8] code of line i; [9] mood digit of the answer being built
  OneBased<qint32, 9> character;          // per MoodSlot; a turn overwrites it with its slot weights
  OneBased<qint32, 9> mood_chances;       // per MoodSlot, per mille, recomputed every minute
  OneBased<qint32, 8> relation_counts;    // per Mood; during a turn also their per-mille shares
  qint32 match_threshold = 0;             // percent
  qint32 face_only_chance = 0;            // percent
  qint32 talk_chance = 0;                 // percent
  qint32 human_mood_weight = 0;           // percent
  qint32 current_talk_chance = 0;         // percent
  qint32 human_mood = 0;                  // Mood 1..8 of the person in this turn
  QString birth_date;                     // dd.mm.yy
  double days_lived = 0;
  OneBased<double, 6> rhythm_phase;  // three biorhythm positions, hour, moon and month levels
  QStringList reply_parts;           // reply items of the matched phrase, item 1 at index 0; no cap
  qint32 text_only = 0;              // display mode: 0 normal, 1 text only
  QString user_name;
  std::vector<quint8> used_marks;  // mark of line L of the self-use base at index L-1; grows as needed
  QStringList entry_words;         // tokens of the entry
  QStringList phrase_words;        // tokens of the phrase under test
  QString end_mark;
  QString answer_text;      // the persona's answer, without the speaker prefix
  QString entered_text;     // the entry as the phrase search sees it
  qint32 search_state = 0;  // 1 searching, 2 matched; afterwards 0 none, k >= 1 chosen item

  // Item i (1-based) of reply_parts, "" beyond the list.
  QString reply_part(int i) const { return i >= 1 && i <= reply_parts.size() ? reply_parts.at(i - 1) : QString(); }
  bool used_mark(qsizetype line) const {
    return line >= 1 && static_cast<std::size_t>(line) <= used_marks.size() && used_marks[line - 1] != 0;
  }
  void set_used_mark(qsizetype line) {
    if (line < 1) return;
    if (used_marks.size() < static_cast<std::size_t>(line)) used_marks.resize(line, 0);
    used_marks[line - 1] = 1;
  }
  void clear_used_marks() { used_marks.clear(); }
};

}  // namespace talven
