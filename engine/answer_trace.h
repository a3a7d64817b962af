#pragma once
// How the persona came to say what it said, recorded by the turn and the
// remarks at the moment they decide, for a window or a terminal to show
// later ("Почему ты так ответил?"). Nothing in it is worked out afterwards.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/one_based.h"
#include "engine/context.h"
#include "engine/entry_reading.h"

namespace talven {

enum class TraceKind {
  None,
  Answer,           // the persona's answer in a turn
  OpeningExchange,  // a turn right after the opening remark: the persona listens
  OpeningRemark,
  IdleRemark,
  Farewell,         // an idle remark that ends the conversation in words
  EndWithoutWords,  // an idle remark that ends it without
};

enum class Shown { Nothing, Words, FaceAlone };

enum class FoundBy {
  Nothing,   // no words were looked for (the opening exchange)
  Pass,      // one of the twelve passes: `pass`
  Tolerant,  // the tolerant search: `readings`, `fillers`
  Topic,     // a topic word of the line: `topic_typed`, `topic_word`, its line in `source`, its replies in `record`
  Stock,     // no phrase fitted: a stock answer (`source`), or the face alone when source.file is empty
  Remark,    // a remark's own base: `source`
};

// A line of a persona base that was said or looked at.
struct TraceSource {
  QString file;  // "Person/base6.tv3"
  int line = 0;  // from 1
  QString text;  // as stored
};

// The record a search accepted, as the base holds it, and what became of its replies.
struct TraceRecord {
  QString line;  // the whole record line
  QChar order_flag;
  QChar self_use_flag;
  int phrase_mood = 0;
  QString phrase;
  QStringList replies;         // as gathered (with the moods a pass may have drawn)
  int chosen = 0;              // the reply item taken, from 1; 0 for none
  bool words_dropped = false;  // the item's words gave way to the face alone
};

struct MoodTrace {
  OneBased<qint32, 9> mood_chances;
  OneBased<qint32, 9> slot_weights;  // the weights the draw used
  int slot_drawn = 0;
  int slot_used = 0;  // after a change (no eligible reply, a stock answer's slot 1, no line of the mood)
  qint32 current_talk_chance = 0;
};

struct AnswerTrace {
  TraceKind kind = TraceKind::None;
  QString person_line;  // the entry as the turn took it; "" in a remark
  int person_mood = 0;  // the person's mood the turn answered, after the keywords; 0 in a remark
  Shown shown = Shown::Nothing;
  QString said;        // the words as shown, without the speaker's prefix
  int mood_shown = 0;  // the persona's face, 1..8; 0 for none
  bool ended = false;  // the conversation ends here

  FoundBy found_by = FoundBy::Nothing;
  int pass = 0;                 // 1..8 the text passes, 9..12 W1..W4
  QList<WordReading> readings;  // the tolerant search's
  QStringList fillers;          // the words it left out of the entry
  QString topic_typed;          // the person's word that named the topic, as read
  QString topic_word;           // the topic's own word it met
  bool has_record = false;
  TraceRecord record;
  TraceSource source;
  MoodTrace mood;
  QString prefix;
  QString suffix;
};

// The recording calls of the turn and the remarks; each does nothing when
// the context carries no trace.
void trace_begin(Context& ctx, TraceKind kind, const QString& person_line = {});
// The nine mood chances, the slot weights and the talk chance as the mood mix left them.
void trace_mood(Context& ctx);
void trace_slot_drawn(Context& ctx, int slot);
void trace_slot_used(Context& ctx, int slot);
void trace_found(Context& ctx, FoundBy found_by, int pass = 0);
void trace_record(Context& ctx, const QString& line, const QStringList& replies);
// A topic's replies stand as the record's, its words as the phrase.
void trace_topic(Context& ctx, const QString& typed, const QString& word, const TraceSource& line,
                 const QStringList& replies);
void trace_reply_chosen(Context& ctx, int item, bool words_dropped);
void trace_source(Context& ctx, const QString& file, int line, const QString& text);
void trace_decoration(Context& ctx, const QString& prefix, const QString& suffix);
void trace_words(Context& ctx, const QString& said);
void trace_face_alone(Context& ctx);
void trace_end(Context& ctx);
// Last: the face the persona shows now; the record of the persona's last
// line (ctx.last_line) takes this one unless it is a remark that showed nothing.
void trace_finish(Context& ctx);
// A turn, or a remark that showed words or a face or ended the talk.
bool says_something(const AnswerTrace& trace);

}  // namespace talven
