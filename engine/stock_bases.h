#pragma once
// The hand-made stock bases: base4 prefixes and base5 suffixes (any text, one
// a line), base6 stock answers and base7 farewells (the text followed by its
// mood digit). Every line counts, empty ones included.
#include <QString>
#include <QStringList>

#include "engine/context.h"

namespace talven {

// The lines of Person/base<n>.tv3; a missing file reads as empty and is reported once.
QStringList read_base_lines(const Context& ctx, int n);

// When no taught reply was chosen: a stock line of the drawn slot's mood, or
// the face alone. Returns the answer's slot, never 1; also in work_number.
int StockAnswer(Context& ctx);

// Re-reads the character file (so `character` holds its weights again), then
// may put a random prefix before answer_text and, only after a prefix, a
// random suffix after it. The caller checks whether the answer may be decorated.
void PrefixAndSuffix(Context& ctx);

}  // namespace talven
