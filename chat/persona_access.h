#pragma once
// The persona directory talven-chat talks on: the one given with --persona,
// else the one talven3 would choose; whether a conversation can write there;
// and the copy a check runs on.
#include <QString>

#include "common/problems.h"

namespace talven {

// The directory, or an empty text with `error` when it holds no Person folder.
// Choosing may make the person's own copy of the bundled persona, as talven3
// does the first time; `problems` hears of it.
QString chat_persona_directory(const QString& given, Problems* problems, QString* error);

// Why a conversation cannot write its files in `root` (the directory, Person/,
// the log, the settings, the history), or an empty text when it can.
QString unwritable_reason(const QString& root);

// Copies the settings and the Person folder of `from` into `to`, work files
// left out.
bool copy_persona(const QString& from, const QString& to, QString* error);

}  // namespace talven
