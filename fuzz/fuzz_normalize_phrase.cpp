// The free-order form of any text: never longer than the text, single blanks
// between words of word characters only, and a fixed point, so a phrase
// shown from the base and accepted again keeps its key.
#include "common/cp1251.h"
#include "fuzz_support.h"
#include "training/normalize_phrase.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  // Typed text can hold any character, not only those of Windows-1251.
  const QByteArray raw = in.rest();
  const QString text =
      raw.size() % 2 == 0 && !raw.isEmpty() && raw.at(0) == 'U' ? QString::fromUtf8(raw) : decode_cp1251(raw);
  const QString normal = NormalizePhrase(text);
  FUZZ_CHECK(normal.size() <= text.size());
  FUZZ_CHECK(!normal.contains(QStringLiteral("  ")) && !normal.startsWith(u' '));
  qsizetype words_end = normal.size();
  while (words_end > 0 && !is_phrase_word_character(normal.at(words_end - 1))) --words_end;
  const QStringView end_mark = QStringView(normal).mid(words_end);
  FUZZ_CHECK(end_mark.size() <= 3);
  for (QChar c : QStringView(normal).first(words_end)) FUZZ_CHECK(c == u' ' || is_phrase_word_character(c));
  FUZZ_CHECK(NormalizePhrase(normal) == normal);
  return 0;
}
