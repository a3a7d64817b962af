// An entry and a phrase base of any bytes, searched with any draws and any
// threshold: the tokens keep their shape and the search ends in a sound state.
#include "common/cp1251.h"
#include "common/line_file.h"
#include "engine/phrase_search.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  DialogueState state;
  state.match_threshold = static_cast<qint8>(in.byte());
  state.human_mood = 1 + in.byte() % 8;
  const QString entry = decode_cp1251(in.part());
  const QStringList lines = LineReader(decode_cp1251(in.part())).read_all_lines();
  ByteRandom random(in.rest());

  QString mark;
  const QStringList tokens = tokenise(entry, &mark);
  FUZZ_CHECK(tokens.size() >= 2);
  const QString& last = tokens.last();
  FUZZ_CHECK(last == u"." || last == u"?" || last == u"?!" || last == u"!?");
  FUZZ_CHECK(mark.isEmpty() || mark == last);
  FUZZ_CHECK(lower_text(entry).size() == entry.size());

  const PhraseBase base = PhraseBase::from_lines(lines);
  state.search_state = 1;
  state.entered_text = entry.trimmed();
  const int pass = SearchPhrases(state, entry, base, random);
  FUZZ_CHECK(pass >= 0 && pass <= 12);
  FUZZ_CHECK((pass > 0) == (state.search_state == 2));
  if (pass == 0) FUZZ_CHECK(state.reply_parts.isEmpty());
  return 0;
}
