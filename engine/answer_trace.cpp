/*
 * Fills the record in ctx.trace step by step while an answer is being made. trace_begin() wipes
 * it, the calls in between add what was decided, and trace_finish() reads the face from the screen
 * and may copy the record to ctx.last_line. Callers need no check of their own for a missing
 * trace.
 */
#include "engine/answer_trace.h"

#include "common/mood.h"

namespace talven {

void trace_begin(Context& ctx, TraceKind kind, const QString& person_line) {
  if (!ctx.trace) return;
  *ctx.trace = AnswerTrace{};
  ctx.trace->kind = kind;
  ctx.trace->person_line = person_line;
}

void trace_mood(Context& ctx) {
  if (!ctx.trace) return;
  MoodTrace& m = ctx.trace->mood;
  // Copies, so later changes to the state do not show in the trace.
  m.mood_chances = ctx.state.mood_chances;
  m.slot_weights = ctx.state.character;
  m.current_talk_chance = ctx.state.current_talk_chance;
}

void trace_slot_drawn(Context& ctx, int slot) {
  if (!ctx.trace) return;
  ctx.trace->mood.slot_drawn = slot;
  // Preset to the drawn slot, so the two agree unless trace_slot_used() is called afterwards.
  ctx.trace->mood.slot_used = slot;
}

void trace_slot_used(Context& ctx, int slot) {
  if (ctx.trace) ctx.trace->mood.slot_used = slot;
}

void trace_found(Context& ctx, FoundBy found_by, int pass) {
  if (!ctx.trace) return;
  ctx.trace->found_by = found_by;
  ctx.trace->pass = pass;
}

void trace_record(Context& ctx, const QString& line, const QStringList& replies) {
  if (!ctx.trace) return;
  TraceRecord& r = ctx.trace->record;
  ctx.trace->has_record = true;
  // This also clears `chosen` and `words_dropped`, so trace_reply_chosen() has to come later.
  r = TraceRecord{};
  r.line = line;
  const qsizetype bar = line.indexOf(u'|');
  if (line.size() > 0) r.order_flag = line.at(0);
  if (line.size() > 1) r.self_use_flag = line.at(1);
  if (line.size() > 2) r.phrase_mood = mood_value(line.at(2));
  // With the bar at 9 the phrase is the 6 characters from position 3. A bar at 3 or before, or
  // none (-1), gives an empty phrase.
  r.phrase = bar > 3 ? line.mid(3, bar - 3) : QString();
  r.replies = replies;
}

void trace_topic(Context& ctx, const QString& typed, const QString& word, const TraceSource& line,
                 const QStringList& replies) {
  if (!ctx.trace) return;
  ctx.trace->topic_typed = typed;
  ctx.trace->topic_word = word;
  ctx.trace->source = line;
  ctx.trace->has_record = true;
  TraceRecord& r = ctx.trace->record;
  r = TraceRecord{};
  r.line = line.text;
  // Without a bar indexOf() gives -1, and left(-1) returns the whole line.
  r.phrase = line.text.left(line.text.indexOf(u'|'));
  r.replies = replies;
}

void trace_reply_chosen(Context& ctx, int item, bool words_dropped) {
  if (!ctx.trace) return;
  ctx.trace->record.chosen = item;
  ctx.trace->record.words_dropped = words_dropped;
}

void trace_source(Context& ctx, const QString& file, int line, const QString& text) {
  if (ctx.trace) ctx.trace->source = TraceSource{file, line, text};
}

void trace_decoration(Context& ctx, const QString& prefix, const QString& suffix) {
  if (!ctx.trace) return;
  ctx.trace->prefix = prefix;
  ctx.trace->suffix = suffix;
}

void trace_words(Context& ctx, const QString& said) {
  if (!ctx.trace) return;
  ctx.trace->shown = Shown::Words;
  ctx.trace->said = said;
}

void trace_face_alone(Context& ctx) {
  if (!ctx.trace) return;
  ctx.trace->shown = Shown::FaceAlone;
  ctx.trace->said.clear();
}

void trace_end(Context& ctx) {
  if (ctx.trace) ctx.trace->ended = true;
}

bool says_something(const AnswerTrace& trace) {
  switch (trace.kind) {
    case TraceKind::None: return false;
    case TraceKind::Answer:
    case TraceKind::OpeningExchange: return true;
    default: return trace.shown != Shown::Nothing || trace.ended;
  }
}

void trace_finish(Context& ctx) {
  if (!ctx.trace) return;
  if (ctx.trace->shown != Shown::Nothing) {
    // "Person/face<m>c.gif"
    const QString& face = ctx.screen.image10_picture;
    // In "Person/face3c.gif" the name starts at 7, so the digit is at 11. Searching from the end
    // passes over a "face" earlier in the path.
    const qsizetype at = face.lastIndexOf(QStringLiteral("face"));
    const int m = at >= 0 && at + 4 < face.size() ? mood_value(face.at(at + 4)) : 0;
    ctx.trace->mood_shown = is_mood(m) ? m : 0;
  }
  // Both pointers may name the same record, which then needs no copy.
  if (ctx.last_line && ctx.last_line != ctx.trace && says_something(*ctx.trace)) *ctx.last_line = *ctx.trace;
}

}  // namespace talven
