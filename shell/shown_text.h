#pragma once
// How the dialogue's lines read on the screen. The log, the transcript and
// the hand-over keep every line as it was said; the person reads the
// persona's lines with a capital first letter (its own questions come from
// phrases the person taught in small letters), and the line it ends the
// conversation with without the end mark, as any other line of the persona.
#include <QString>

namespace talven {

// `line` as the person reads it; `farewell` when the conversation ended with it:
// "TALVEN:  Пока!end" (an idle remark) and "Пока! end" (a reply) read "TALVEN:  Пока!".
QString shown_line(const QString& line, bool farewell);

}  // namespace talven
