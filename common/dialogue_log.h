#pragma once
// temp.tv3: the current dialogue, one line per utterance, for the person to read.
#include <QString>

#include "common/problems.h"

namespace talven {

// Leaves the log empty (the start of every dialogue).
void clear_dialogue_log(const QString& root, Problems* problems);
void append_dialogue_log(const QString& root, const QString& line, Problems* problems);

}  // namespace talven
