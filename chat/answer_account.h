#pragma once
// How an answer was found, read back from what the event left behind: the
// words said, the face, the reply item the turn chose, and the bases that
// hold such words. The turn keeps no record of its search; when it does, this
// one function gives way to it.
#include <QString>

#include "chat/reaction.h"

namespace talven {

// `root` is the persona directory, `user_name` the name "_name_" stood for.
AnswerAccount account_for(const Reaction& reaction, const QString& root, const QString& user_name);

}  // namespace talven
