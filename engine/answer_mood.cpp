/*
 * Turns the dialogue state into nine slot weights, draws a slot from them and picks a reply that
 * fits it. Slot 1 is the end of the conversation and slot m + 1 is mood m, while a reply item
 * carries its mood as its last digit, so the two numberings differ by one. MixSlotWeights() must
 * run first, since CurrentTalkChance() and the draw both read the weights it leaves in
 * `character`; ReplyChoice() also needs the talk chance, to decide between words and the face
 * alone.
 */
#include "engine/answer_mood.h"

#include "common/arithmetic.h"
#include "common/dialogue_log.h"
#include "common/mood.h"
#include "common/paths.h"
#include "emotion/mood_mix_tables.h"
#include "emotion/talk_chance.h"
#include "engine/answer_trace.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"

namespace talven {
namespace {

qint32 clamp(qint64 v) { return clamp_to_int32(static_cast<double>(v)); }

}  // namespace

void RelationshipShares(DialogueState& state, qint64 history_sum) {
  auto& counts = state.relation_counts;
  // A sum of 0 or less leaves the counts as they were read. Otherwise 30 out of 120 becomes 250.
  if (history_sum > 0)
    for (qint32& c : counts) c = share(c, static_cast<double>(history_sum), 1000);
  const double w = state.human_mood_weight;
  for (int k = 1; k <= 8; ++k) {
    const int t = state.history_tail[k];
    if (!is_mood(t)) continue;
    // With w = 60 and a place factor of 2, a count is multiplied by 1.2 at places 1 to 4 and by
    // 0.8 at places 5 to 8. A mood standing at several places is multiplied once for each.
    const double f = kTailPlaceFactor[k - 1] * (k <= 4 ? w : 100.0 - w);
    counts[t] = Near(static_cast<double>(counts[t]) * f / 100.0);
  }
  // The factors have changed the total, so it is summed anew, in 64 bits.
  qint64 s2 = 0;
  for (qint32 c : counts) s2 += c;
  if (s2 > 0)
    for (qint32& c : counts) c = share(c, static_cast<double>(s2), 1000);
}

void SlotWeights(DialogueState& state) {
  // Widened before the arithmetic, so that clamp() can hold an oversized result at the limit
  // instead of letting it overflow.
  state.character[1] = clamp(qint64{state.mood_chances[1]} * 2);
  for (int m = 1; m <= kMoodCount; ++m)
    state.character[m + 1] = clamp(qint64{state.relation_counts[m]} + state.mood_chances[m + 1]);
}

void MoodCarryOver(DialogueState& state) {
  const int latest = state.history_tail[8];
  // Matching rows apply one after another, each to the weight as it then stands. A positive op
  // doubles, whatever its size; a negative one divides by its magnitude, so -4 turns 200 into 50.
  for (const CarryOver& c : kCarryOver) {
    if (c.latest != latest) continue;
    qint32& x = state.character[c.mood + 1];
    x = c.op > 0 ? clamp(qint64{x} * 2) : Near(static_cast<double>(x) / -c.op);
  }
}

qint64 slot_weight_sum(const DialogueState& state) {
  qint64 s = 0;
  for (qint32 x : state.character) s += x;
  return s;
}

void Normalise(DialogueState& state) {
  // Taken before the loop, which overwrites the weights. Whole shares need not add up to 1000, as
  // with three equal weights, so draw_slot() sums them afresh.
  const double s3 = static_cast<double>(slot_weight_sum(state));
  for (qint32& x : state.character) x = share(x, s3, 1000);
}

void MixSlotWeights(DialogueState& state, qint64 history_sum) {
  RelationshipShares(state, history_sum);
  SlotWeights(state);
  MoodCarryOver(state);
  Normalise(state);
}

void CurrentTalkChance(DialogueState& state) {
  // The weights are whole and small, so every product stays exact in double precision.
  OneBased<double, 9> weights;
  for (int k = 1; k <= kSlotCount; ++k) weights[k] = state.character[k];
  state.current_talk_chance = speaking_chance(state.talk_chance, weights);
}

int draw_slot(const DialogueState& state, Random& random) {
  const qint32 d = draw(random, static_cast<double>(slot_weight_sum(state)));
  qint64 running = 0;
  for (int k = 1; k <= kSlotCount; ++k) {
    running += state.character[k];
    // Strictly less, as draws count from 0: weights 200 and 300 give slot 1 for 0 to 199 and slot
    // 2 for 200 to 499.
    if (d < running) return k;
  }
  return 2;
}

int SlotDraw(DialogueState& state, Random& random) {
  state.work_number = draw_slot(state, random);
  return state.work_number;
}

int reply_item_mood(const QString& item) {
  if (item.isEmpty()) return -1;
  // Read as a mood, a letter would be 0, the end: "Привет" would say "Приве end".
  const QChar last = item.back();
  if (last < u'0' || last > u'9') return -1;
  const int v = last.unicode() - u'0';
  return v <= kMoodCount ? v : -1;
}

namespace {

bool eligible(const QString& item, int slot) {
  const int v = reply_item_mood(item);
  // An item ending in 0, a farewell, fits any slot; one ending in 3 fits slot 4 alone.
  return v == 0 || (v > 0 && v + 1 == slot);
}

int count_eligible(const QStringList& items, int slot) {
  int e = 0;
  for (const QString& item : items) e += eligible(item, slot) ? 1 : 0;
  return e;
}

// The reply choice itself; returns the answer's slot: the drawn one, the slot
// of a random item's mood when none fits the drawn one, 1 after a farewell.
int choose_reply(Context& ctx) {
  DialogueState& st = ctx.state;
  ScreenModel& screen = ctx.screen;
  QStringList& items = st.reply_parts;
  const int n = static_cast<int>(items.size());
  st.answer_text.clear();
  int slot = draw_slot(st, ctx.random);
  trace_slot_drawn(ctx, slot);
  int e = count_eligible(items, slot);
  int r = 0;
  if (e > 0) {
    r = 1 + draw(ctx.random, e);
  } else {
    const int i = 1 + draw(ctx.random, n);
    const int v = reply_item_mood(st.reply_part(i));
    if (v < 0) return slot;  // an item without a mood gives no slot: the stock answer takes over
    // v is at least 1 here, since an item of mood 0 would have fitted the drawn slot. The item
    // just picked fits the new slot, so the count below cannot be 0.
    slot = Near(v + 1);
    trace_slot_used(ctx, slot);
    e = count_eligible(items, slot);
    r = 1 + draw(ctx.random, e);
  }
  int j = 0;
  for (int i = 1, seen = 0; i <= n; ++i) {
    if (eligible(items[i - 1], slot) && ++seen == r) {
      j = i;
      break;
    }
  }
  if (j == 0) return slot;
  QString& item = items[j - 1];
  const int h = draw(ctx.random, 100);
  // h runs from 0 to 99: a chance of 30 drops the words for 31 to 99, a chance of 99 or more keeps
  // them.
  const bool dropped = h > st.current_talk_chance && slot != 1;
  // This overwrites the entry in reply_parts, with the slot as its digit. The farewell test below
  // reads the new item, so a farewell turned into " 5" does not end the conversation.
  if (dropped) item = QLatin1Char(' ') + QString::number(slot).right(1);
  trace_reply_chosen(ctx, j, dropped);
  // Written only once an item is chosen; the earlier returns leave the old value, so it must be 0
  // on entry for 0 to mean that nothing was chosen.
  st.search_state = j;
  st.transcript_codes[9] = QString::number(slot - 1).right(1);
  const bool farewell = mood_value(item.back()) == 0;
  if (!item.startsWith(u' ')) {
    st.answer_text = item.chopped(1);
    if (farewell) {
      trace_words(ctx, NameSubstitution(st.answer_text, st.user_name));
      EndConversationInWords(ctx, NameSubstitution(st.answer_text, st.user_name) + QStringLiteral(" end"));
    }
  } else {
    trace_face_alone(ctx);
    screen.show_picture_alone(screen.image10_picture);
    if (farewell) EndConversationWithoutWords(ctx);
    if (st.text_only != 0) ShowFaceInWords(screen, farewell ? 0 : mood_of_slot(slot));
  }
  if (farewell) return 1;
  if (slot >= 2) {
    screen.show_persona_face(mood_of_slot(slot));
    screen.image2_picture = screen.image10_picture;
  }
  return slot;
}

}  // namespace

int ReplyChoice(Context& ctx) {
  const int slot = choose_reply(ctx);
  ctx.state.work_number = slot;
  return slot;
}

void EndConversationInWords(Context& ctx, const QString& text) {
  trace_end(ctx);
  ctx.screen.show_speech(text);
  append_dialogue_log(ctx.root, text, ctx.problems);
  ctx.screen.text1_enabled = false;
  ctx.timers.enable(TimerId::Timer2);
}

void ShowFaceInWords(ScreenModel& screen, int mood) { screen.show_speech(kPersonaPrefix + mood_in_words(mood)); }

void EndConversationWithoutWords(Context& ctx) {
  trace_end(ctx);
  ctx.screen.show_reply_picture();
  append_dialogue_log(ctx.root, kPersonaPrefix + QStringLiteral("end"), ctx.problems);
  ctx.screen.text1_enabled = false;
  ctx.timers.enable(TimerId::Timer2);
}

}  // namespace talven
