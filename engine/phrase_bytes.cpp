#include "engine/phrase_bytes.h"

#include "common/cp1251.h"

namespace talven::phrase_bytes {
namespace {

Tables make_tables() {
  Tables t{};
  for (int b = 0; b < 256; ++b) {
    const QChar c(cp1251_char(static_cast<unsigned char>(b)));
    // Every lower case of a Windows-1251 character has a byte too (a test holds that).
    const int lowered = cp1251_code(lower_char(c));
    t.lower[b] = static_cast<unsigned char>(lowered >= 0 ? lowered : b);
    t.word[b] = is_phrase_word_character(c);
    t.letter[b] = c.isLetterOrNumber();
  }
  return t;
}

// Byte by byte: a call of memcmp costs more than these two or three bytes.
bool ends_with(QByteArrayView text, const char* tail, qsizetype n) {
  if (text.size() < n) return false;
  for (qsizetype i = 0; i < n; ++i)
    if (text[text.size() - n + i] != tail[i]) return false;
  return true;
}

}  // namespace

const Tables kTables = make_tables();

EndMark end_mark(QByteArrayView t, qsizetype& n) {
  EndMark mark = kDotMark;
  n = t.size();
  if (t.endsWith('.') || t.endsWith('!')) n -= 1;
  if (ends_with(t, "...", 3)) n -= 2;
  if (t.endsWith('?')) {
    mark = kQuestionMark;
    n -= 1;
  }
  if (ends_with(t, "?!", 2)) {
    mark = kQuestionBangMark;
    n -= 1;
  }
  if (ends_with(t, "!?", 2)) {
    mark = kBangQuestionMark;
    n -= 1;
  }
  if (n < 0) n = 0;
  return mark;
}

qsizetype cut_length(QByteArrayView p) {
  if (ends_with(p, "...", 3)) p.chop(3);
  if (p.endsWith('.')) p.chop(1);
  if (p.endsWith('!')) p.chop(1);
  return p.size();
}

quint64 finish_hash(quint64 z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace talven::phrase_bytes
