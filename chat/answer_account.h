#pragma once
// How an answer was found, for the terminal: taken from the record the turn or
// the remark made as it decided (AnswerTrace), and put in the words of the
// explanation window's one-line form.
#include "chat/reaction.h"
#include "engine/answer_trace.h"

namespace talven {

AnswerAccount account_for(const AnswerTrace& trace, const Reaction& reaction);

}  // namespace talven
