#pragma once
// "Почему ты так ответил?" in plain Russian, from the record the turn or the
// remark made as it decided (AnswerTrace): what the person said and what the
// persona answered, how the answer was found, and its mood. The window shows
// the parts; talven-chat prints the one-line form.
#include <QString>
#include <QStringList>

#include "engine/answer_trace.h"

namespace talven {

struct Explanation {
  QString person_line;  // the person's line as the turn took it; "" for a remark
  QString answer;       // what the persona answered, a sentence
  QString how;          // how the answer was found
  QString phrase;       // the taught phrase that took the line (a topic's words); "" for none
  bool topic = false;   // the replies are a topic's, not a taught phrase's
  QStringList replies;  // its replies, each "текст — настроение"
  int chosen = -1;      // the index of the reply said, -1 for none
  QString mood;         // the mood drawn, and what changed it
  // The mood as the chart window's columns, in percent: the nine chances of
  // that minute, and the nine weights the draw used with the speaking chance
  // in column 10. slot_drawn is 0 when no mood was drawn.
  OneBased<qint32, 10> chances;
  OneBased<qint32, 10> weights;
  int slot_drawn = 0;
  bool teachable = false;  // a person's line another answer can be taught to
};

Explanation explain(const AnswerTrace& trace);

// How the answer was found, as one line without a full stop: "выученная
// фраза «привет» (точно та же фраза)"; "" when nothing was said or looked for.
QString explanation_line(const AnswerTrace& trace);

// The kind of comparison a pass 1..12 makes, in a few words.
QString pass_kind(int pass);

// The mood of a MoodSlot as the windows name it; slot 1 is the end of the talk.
QString slot_caption(int slot);

}  // namespace talven
