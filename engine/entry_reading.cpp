/*
 * Turns one typed line into the words the tolerant search compares. read_entry cuts the line at
 * white space and hands the chunks, in order, to one Reader, which sends each word down a Latin,
 * mixed or Cyrillic path. The paths try their readings in a fixed order and put the result into
 * words_ through add, which also records a reading when one is to be reported. TranslitSearch
 * serves the Latin path when the keyboard layout gives no known word. finish comes last and once:
 * it takes the fillers out and fills the lists that run parallel to the words.
 */
#include "engine/entry_reading.h"

#include <functional>

#include "engine/tolerant_tables.h"

namespace talven {
namespace {

bool is_latin(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool is_cyrillic(QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF && c.isLetter(); }
bool any_of(QStringView s, bool (*p)(QChar)) { return std::any_of(s.begin(), s.end(), p); }

// Latin letters that look like Cyrillic ones, in a word that mixes the two.
QChar cyrillic_twin(QChar c) {
  // The two strings are parallel: the index found in the first picks the letter in the second.
  // Only small letters are listed, so a capital comes back unchanged.
  static const QStringView kLatin(u"aeopcxyk");
  static const QStringView kCyrillic(u"аеорсхук");
  const qsizetype at = kLatin.indexOf(c);
  return at >= 0 ? kCyrillic[at] : c;
}

// Runs of characters for which `inside` holds.
QList<QStringView> runs(QStringView text, const std::function<bool(QChar)>& inside) {
  QList<QStringView> out;
  qsizetype start = -1;
  // One step past the end, where `in` is false, closes a run that reaches the last character. With
  // "ab c" and letters wanted, i = 2 closes (0, 2) and i = 4 closes (3, 1).
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool in = i < text.size() && inside(text[i]);
    if (in && start < 0) start = i;
    if (!in && start >= 0) {
      out.append(text.mid(start, i - start));
      start = -1;
    }
  }
  return out;
}

// Every Cyrillic spelling the translit table allows for a Latin word, grown
// letter by letter only while some known word (or a known stem with a short
// ending) still begins so; the best known word found wins.
class TranslitSearch {
 public:
  // Only a view of the Latin word is kept, so its string must live until run returns.
  TranslitSearch(const TolerantBase& base, QStringView latin) : base_(base), latin_(latin) {}

  // Empty when no spelling reached a word the base knows.
  QString run() {
    QString built;
    go(0, built);
    return best_;
  }

 private:
  // Bounds the calls of go for one word. Past it each call returns at once, and the best word
  // found so far stands.
  static constexpr int kMaxSteps = 20000;
  static constexpr qsizetype kEndingLength = 3;

  // Tries cutting 0 to 3 letters off the end, never leaving fewer than two: for six letters the
  // stems tried have 3, 4, 5 and 6. A single letter can live only as a prefix.
  bool alive(const QString& built) const {
    if (base_.has_prefix(built)) return true;
    for (qsizetype j = std::max<qsizetype>(2, built.size() - kEndingLength); j <= built.size(); ++j)
      if (base_.stem_id(built.left(j)) >= 0) return true;
    return false;
  }

  // A word that knows_word accepts beats one that only knows accepts, however frequent; frequency
  // decides between equals, and on a full tie the first found stays.
  void consider(const QString& built) {
    const QString word = normal_letters(built);
    const int score = base_.knows_word(word) ? 2 : base_.knows(word, false) ? 1 : 0;
    if (score == 0) return;
    const int freq = base_.frequency(word);
    if (score > best_score_ || (score == best_score_ && freq > best_freq_)) {
      best_ = word;
      best_score_ = score;
      best_freq_ = freq;
    }
  }

  // `built` is one buffer shared by the whole recursion: whatever a call appends it chops off
  // again, so the caller finds it as it was.
  void go(qsizetype pos, QString& built) {
    if (++steps_ > kMaxSteps) return;
    if (pos == latin_.size()) {
      consider(built);
      return;
    }
    const QStringView rest = latin_.mid(pos);
    // Every unit that fits here is tried, not just the first, since units of different length may
    // begin alike.
    for (const TranslitUnit& unit : translit_units()) {
      const QLatin1StringView latin(unit.latin);
      if (!rest.startsWith(latin)) continue;
      for (const char16_t* alt : unit.cyrillic) {
        // A null pointer ends the list of alternatives.
        if (!alt) break;
        const QStringView letters(alt);
        built.append(letters);
        if (alive(built)) {
          go(pos + latin.size(), built);
          // Writers in Latin letters often leave ь out.
          if (takes_soft_sign(built.back())) {
            built.append(u'ь');
            if (alive(built)) go(pos + latin.size(), built);
            built.chop(1);
          }
        }
        built.chop(letters.size());
      }
    }
  }

  const TolerantBase& base_;
  QStringView latin_;
  int steps_ = 0;
  QString best_;
  int best_score_ = 0;
  int best_freq_ = -1;
};

class Reader {
 public:
  static constexpr qsizetype kReadWords = 100;

  Reader(const TolerantBase& base, const QString& user_name) : base_(base) {
    // Normalised like the typed words, or the comparison in cyrillic_word would miss the name.
    for (const QString& w : split_words(user_name)) name_.append(normal_letters(w));
  }

  void chunk(QStringView chunk) {
    const bool latin = any_of(chunk, is_latin);
    const bool cyrillic = any_of(chunk, is_cyrillic);
    // Kept whole, because splitting into words first could drop punctuation that stands for
    // letters in the other layout.
    if (latin && !cyrillic) return latin_chunk(chunk);
    for (const QString& w : split_words(chunk)) {
      if (any_of(w, is_latin) && any_of(w, is_cyrillic))
        mixed_word(w);
      else if (any_of(w, is_latin))
        latin_word(w);
      else
        cyrillic_word(w, normal_letters(w), std::nullopt);
    }
  }

  EntryWords finish() {
    // drop_fillers has to run before words_ is copied and walked, so that stems, negation and
    // light match out_.words index by index. Readings of dropped words stay in the list.
    out_.fillers = drop_fillers(words_) + particles_;
    out_.words = words_;
    for (const QString& w : words_) {
      out_.stems.push_back(base_.stem_id(base_.stem(w)));
      out_.negation.push_back(is_negation(w));
      out_.light.push_back(is_light_word(w));
    }
    return out_;
  }

 private:
  // Without a kind the word is kept but no reading is reported.
  void add(QStringView typed, const QString& read, std::optional<ReadingKind> kind) {
    words_.append(read);
    if (kind) out_.readings.append({typed.toString(), read, *kind});
  }

  std::optional<QString> by_layout(QStringView typed) const {
    QString mapped;
    for (QChar c : typed) {
      const QChar r = layout_letter(c.toLower());
      // One character without a letter on that key rules out the whole reading.
      if (r.isNull()) return std::nullopt;
      mapped.append(r);
    }
    mapped = normal_letters(mapped);
    if (mapped.isEmpty() || !base_.knows(mapped, false)) return std::nullopt;
    return mapped;
  }

  void latin_chunk(QStringView chunk) {
    // The keys , . ; ' [ ] ` are letters in the Russian layout, so the whole
    // chunk is tried first ("nt,z" is "тебя"), without what surrounds it.
    auto key = [](QChar c) { return is_latin(c) || is_layout_key(c.toLower()); };
    // "(nt,z)" is cut to "nt,z". In "ghbdtn," the comma stays, being the key of "б"; unless the
    // base knows "приветб", the runs below then take "ghbdtn" alone.
    qsizetype from = 0;
    qsizetype to = chunk.size();
    while (from < to && !key(chunk[from])) ++from;
    while (to > from && !key(chunk[to - 1])) --to;
    const QStringView core = chunk.mid(from, to - from);
    if (any_of(core, is_latin)) {
      if (auto read = past_reach() ? std::nullopt : by_layout(core)) return add(core, *read, ReadingKind::Layout);
    }
    for (QStringView w : runs(chunk, [](QChar c) { return is_latin(c) || c == u'\'' || c.isDigit(); })) {
      if (any_of(w, is_latin))
        latin_word(w.toString());
      else if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); }))
        add(w, w.toString(), std::nullopt);  // a lone apostrophe is no word
    }
  }

  // A line of more words than the passes ever compare is a pasted text:
  // its later words are taken as they are, so that reading it stays quick.
  bool past_reach() const { return words_.size() >= kReadWords; }

  void latin_word(const QString& typed) {
    if (past_reach()) return add(typed, normal_letters(typed), std::nullopt);
    if (auto read = by_layout(typed)) return add(typed, *read, ReadingKind::Layout);
    const QString lower = normal_letters(typed);
    // Words with digits in them, such as "mp3", are not tried as transliteration.
    if (!any_of(lower, is_latin) || std::any_of(lower.begin(), lower.end(), [](QChar c) { return c.isDigit(); }))
      return add(typed, lower, std::nullopt);
    const QString read = TranslitSearch(base_, lower).run();
    if (!read.isEmpty()) return add(typed, read, ReadingKind::Translit);
    add(typed, lower, std::nullopt);
  }

  void mixed_word(const QString& typed) {
    QString fixed = normal_letters(typed);
    // "пpивет" with a Latin p becomes wholly Cyrillic here. If some Latin letter has no twin, the
    // word goes in as it now stands, without a reading.
    for (QChar& c : fixed) c = cyrillic_twin(c);
    if (any_of(fixed, is_latin)) return add(typed, fixed, std::nullopt);
    cyrillic_word(typed, fixed, ReadingKind::Letters);
  }

  void cyrillic_word(QStringView typed, const QString& word, std::optional<ReadingKind> kind) {
    if (past_reach()) return add(typed, word, kind);
    // A change of case alone is no reading: "Привет" reports nothing, "ёлка" read as "елка" does.
    if (!kind && word != typed.toString().toLower()) kind = ReadingKind::Letters;
    const bool number = std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
    if (number || name_.contains(word)) return add(typed, word, kind);
    // Read so on both sides: the base's "и чо?" is "и что?" as well.
    if (const QStringView meant = colloquial_word(word); !meant.isEmpty())
      return add(typed, meant.toString(), ReadingKind::Chat);
    // Words of up to three letters are never corrected, even when unknown.
    if (word.size() <= 3 || base_.knows(word)) return add(typed, word, kind);
    const QString bare = without_particle(word).toString();
    if (bare != word && base_.knows(bare)) {
      // The extra 1 skips the hyphen: "когда-то" with the bare word "когда" gives mid(6), "то".
      particles_.append(word.mid(bare.size() + 1));
      return add(typed, bare, ReadingKind::Letters);
    }
    // The limit is 2 from eight letters on and 1 for four to seven.
    const QString spelt = base_.closest_word(word, word.size() >= 8 ? 2 : 1);
    if (spelt.isEmpty()) return add(typed, word, kind);
    add(typed, spelt, ReadingKind::Spelling);
  }

  const TolerantBase& base_;
  QStringList name_;
  QStringList words_;
  QStringList particles_;  // "-то" and the like, taken off words
  // Readings are added as words come in; the other lists are filled by finish.
  EntryWords out_;
};

}  // namespace

QString reading_text(const WordReading& reading) { return reading.typed + QStringLiteral(" → ") + reading.read; }

EntryWords read_entry(QStringView entry, const TolerantBase& base, const QString& user_name) {
  Reader reader(base, user_name);
  for (QStringView chunk : runs(entry, [](QChar c) { return !c.isSpace(); })) reader.chunk(chunk);
  return reader.finish();
}

}  // namespace talven
