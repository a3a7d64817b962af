#pragma once
// The answer's mood: nine slot weights mixed from the mood probabilities, the
// relationship history and the persona's last mood; the chance to speak at
// all; the draw of a slot; and the choice among the replies of a matched phrase.
#include <QString>

#include "common/dialogue_state.h"
#include "common/random.h"
#include "engine/context.h"

namespace talven {

// relation_counts become per-mille shares of `history_sum` (the sum as read),
// the moods of the history tail weigh more the later they are, and the shares
// are normalised again.
void RelationshipShares(DialogueState& state, qint64 history_sum);
// character = the slot weights: twice the wish to end, and share + probability per mood.
void SlotWeights(DialogueState& state);
// The persona's latest mood doubles or divides some mood weights.
void MoodCarryOver(DialogueState& state);
// Per mille of their sum; all weights 0 when the sum is 0.
void Normalise(DialogueState& state);

// The four steps above, in order: the mood mix of a turn and of both remarks.
void MixSlotWeights(DialogueState& state, qint64 history_sum);

// talk_chance tilted by calm, joy and teasing against anger and sadness:
// between 0 and twice talk_chance; talk_chance itself when nothing weighs.
void CurrentTalkChance(DialogueState& state);

qint64 slot_weight_sum(const DialogueState& state);
// One draw over the nine weights in `character`; slot 2 when they sum to 0 or less.
int draw_slot(const DialogueState& state, Random& random);
// The Slot draw as the procedure on its own: the slot into work_number. The
// procedures that go on to change the slot draw with draw_slot and write
// work_number once, when it is decided.
int SlotDraw(DialogueState& state, Random& random);

// The mood value of a reply item's last character, -1 for an empty item, one
// that does not end in a digit (only a hand-edited base has one) or one that
// names no slot: such an item is never chosen.
int reply_item_mood(const QString& item);

// Chooses one of reply_parts for a drawn slot and shows the persona's face;
// a reply of mood 0 ends the conversation. Leaves search_state 0 when no item
// can be chosen. Returns the answer's slot (1 after a farewell), which it
// also leaves in work_number.
int ReplyChoice(Context& ctx);

// The persona ends the conversation: the entry box is disabled and the exit
// timer started. In words `text` is shown and logged as it is. The caller's
// slot is then 1.
void EndConversationInWords(Context& ctx, const QString& text);
void EndConversationWithoutWords(Context& ctx);

// In the text-only mode, where no face is shown, the persona's face alone is
// said in words in the speech box ("TALVEN:  *молча улыбается*"); 0 leaving
// without a word. The log and the transcript do not get it.
void ShowFaceInWords(ScreenModel& screen, int mood);

}  // namespace talven
