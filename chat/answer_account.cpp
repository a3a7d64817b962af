/*
 * Sorts what the trace of one event recorded into the source, phrases and reply of an
 * AnswerAccount. account_for switches on the kind of trace and hands a taught record to taught;
 * other logged lines go through said_line. Trace and reaction must belong to the same event, since
 * the reaction can override the source that the trace gave.
 */
#include "chat/answer_account.h"

#include "engine/explain_answer.h"

namespace talven {
namespace {

using Source = AnswerAccount::Source;

// A line of a base as said: its text without the mood digit.
QString said_line(const TraceSource& source) { return source.text.isEmpty() ? QString() : source.text.chopped(1); }

void taught(AnswerAccount& how, const AnswerTrace& t) {
  how.source = Source::Taught;
  how.phrases = {t.record.phrase};
  // chosen counts from 1, and 0 means no reply: chosen 2 reads replies.value(1), then loses its
  // mood digit.
  if (t.record.chosen > 0) how.reply = t.record.replies.value(t.record.chosen - 1).chopped(1);
  how.pass = t.found_by == FoundBy::Pass ? t.pass : 0;
  for (const WordReading& r : t.readings) how.readings << reading_text(r);
}

}  // namespace

AnswerAccount account_for(const AnswerTrace& t, const Reaction& r) {
  AnswerAccount how;
  // A refused line ran no turn, so the trace would still tell of an earlier event.
  if (r.kind == ReactionKind::Refused) return how;
  how.text = explanation_line(t);
  how.decorated = !t.prefix.isEmpty();
  const bool words = t.shown == Shown::Words;
  switch (t.kind) {
    case TraceKind::None: return how;
    case TraceKind::OpeningExchange: how.source = Source::Listened; return how;
    case TraceKind::Answer:
      if (t.found_by == FoundBy::Pass || t.found_by == FoundBy::Tolerant) {
        taught(how, t);
      } else if (t.found_by == FoundBy::Topic) {
        how.source = Source::Topic;
        how.phrases = {t.topic_word};
        if (t.record.chosen > 0) how.reply = t.record.replies.value(t.record.chosen - 1).chopped(1);
      } else {
        how.source = Source::Stock;
        if (words) how.reply = said_line(t.source);
      }
      // In the text-only mode a face alone shows nothing at all.
      if (r.words.isEmpty() && !r.face_only && !r.ended) {
        // Replaces only the source and text set above; phrases and reply stay filled.
        how.source = Source::Silent;
        how.text = QStringLiteral("ни слов, ни лица: в режиме «только текст» лицо не показывается");
      }
      return how;
    case TraceKind::OpeningRemark:
      how.source = Source::Opening;
      if (words) how.reply = said_line(t.source);
      return how;
    case TraceKind::IdleRemark:
      how.source = Source::Idle;
      if (words) {
        // A line of the self-use base: the phrase is characters 4 up to the first "|".
        const qsizetype bar = t.source.text.indexOf(u'|');
        // In "103привет||да1" bar is 9, so mid(3, 6) gives "привет". A missing bar (-1) or an
        // empty phrase (3) falls back to the words said.
        how.reply = bar > 3 ? t.source.text.mid(3, bar - 3) : t.said;
        how.phrases = {how.reply};
      }
      return how;
    case TraceKind::Farewell:
    case TraceKind::EndWithoutWords:
      how.source = Source::Farewell;
      if (words) how.reply = said_line(t.source);
      return how;
  }
  return how;
}

}  // namespace talven
