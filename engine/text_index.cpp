#include "engine/text_index.h"

#include <QByteArray>
#include <algorithm>
#include <limits>

#include "engine/phrase_base.h"
#include "engine/phrase_bytes.h"
#include "engine/token_index.h"

namespace talven {
namespace {

using phrase_bytes::at;
constexpr quint32 kCutBit = 0x80000000u;

std::size_t capacity_for(std::size_t keys) {
  std::size_t c = 16;
  while (c < keys * 2) c *= 2;
  return c;
}

quint32 check_of(quint64 hash) { return static_cast<quint32>(hash >> 32) | 1u; }

// The coverage of the two lengths as the passes compute it, in double precision.
bool covers(qsizetype part, qsizetype whole, double threshold) {
  return 100.0 * (static_cast<double>(part) / static_cast<double>(whole)) >= threshold;
}

}  // namespace

TextIndex::TextIndex(const PhraseBase& base) {
  const qsizetype n = base.size();
  full_.resize(static_cast<std::size_t>(n));
  dropped_.resize(static_cast<std::size_t>(n));
  struct Key {
    quint64 hash;
    quint32 entry;
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(n + n / 2));
  for (qsizetype r = 0; r < n; ++r) {
    const QByteArrayView p = base.phrase_bytes(r);
    const qsizetype cut = phrase_bytes::cut_length(p);
    full_[r] = static_cast<quint32>(p.size());
    dropped_[r] = static_cast<quint8>(p.size() - cut);
    if (lengths_.size() <= static_cast<std::size_t>(p.size())) lengths_.resize(static_cast<std::size_t>(p.size()) + 1);
    lengths_[p.size()] |= 1;
    lengths_[cut] |= 2;
    quint64 h = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
      if (i == cut && cut < p.size()) keys.push_back({phrase_bytes::finish_hash(h), static_cast<quint32>(r) | kCutBit});
      h = phrase_bytes::hash_step(h, phrase_bytes::lower(at(p, i)));
    }
    keys.push_back({phrase_bytes::finish_hash(h), static_cast<quint32>(r)});
  }
  slots_.assign(capacity_for(keys.size()), 0);
  const std::size_t mask = slots_.size() - 1;
  std::vector<quint32> key_group(keys.size());
  std::vector<quint32> counts;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const quint32 check = check_of(keys[k].hash);
    std::size_t s = keys[k].hash & mask;
    while (slots_[s] != 0 && static_cast<quint32>(slots_[s] >> 32) != check) s = (s + 1) & mask;
    if (slots_[s] == 0) {
      slots_[s] = quint64{check} << 32 | (counts.size() + 1);
      counts.push_back(0);
    }
    key_group[k] = static_cast<quint32>((slots_[s] & 0xFFFFFFFFu) - 1);
    ++counts[key_group[k]];
  }
  group_begin_.assign(counts.size() + 1, 0);
  for (std::size_t g = 0; g < counts.size(); ++g) group_begin_[g + 1] = group_begin_[g] + counts[g];
  entries_.resize(keys.size());
  std::vector<quint32> at_group(group_begin_.begin(), group_begin_.end() - 1);
  for (std::size_t k = 0; k < keys.size(); ++k) entries_[at_group[key_group[k]]++] = keys[k].entry;
}

qint64 TextIndex::group(quint64 hash) const {
  const quint32 check = check_of(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    if (slots_[s] == 0) return -1;
    if (static_cast<quint32>(slots_[s] >> 32) == check) return static_cast<qint64>(slots_[s] & 0xFFFFFFFFu) - 1;
  }
}

qsizetype TextIndex::first_inside_entry(const PhraseBase& base, const TextPassQuery& q) const {
  const auto le = static_cast<qsizetype>(q.entry.size());
  qsizetype best = std::numeric_limits<qsizetype>::max();
  const qsizetype longest = std::min<qsizetype>(le, static_cast<qsizetype>(lengths_.size()) - 1);
  std::vector<int> lowered(q.entry.size());
  for (qsizetype i = 0; i < le; ++i) lowered[i] = q.entry[i] < 0 ? -1 : phrase_bytes::lower(q.entry[i]);
  // The text of a record, as the pass sees it, against the piece of the entry at `from`.
  auto same_text = [&](qsizetype r, qsizetype from, qsizetype size) {
    const QByteArrayView p = base.phrase_bytes(r);
    for (qsizetype k = 0; k < size; ++k) {
      const unsigned char b = at(p, k);
      if (q.as_stored ? b != q.entry[from + k] : phrase_bytes::lower(b) != lowered[from + k]) return false;
    }
    return true;
  };
  for (qsizetype from = 0; from < le; ++from) {
    quint64 h = 0;
    for (qsizetype size = 1; size <= std::min(longest, le - from); ++size) {
      const int c = lowered[from + size - 1];
      if (c < 0) break;
      h = phrase_bytes::hash_step(h, static_cast<unsigned char>(c));
      if (!has_length(size, q.cut) || !covers(size, le, q.threshold)) continue;
      if (q.question_rule && (q.entry[from + size - 1] == '?') != q.entry_asks) continue;
      const qint64 g = group(phrase_bytes::finish_hash(h));
      if (g < 0) continue;
      for (quint32 e = group_begin_[g]; e < group_begin_[g + 1]; ++e) {
        const quint32 entry = entries_[e];
        const qsizetype r = entry & ~kCutBit;
        if (r >= best) break;
        // The text after the cut stands under its own hash; a phrase the cut leaves alone stands once.
        const bool is_cut_text = (entry & kCutBit) != 0;
        if (q.cut ? !is_cut_text && dropped_[r] != 0 : is_cut_text) continue;
        if (q.mood_rule && base.mood(r) != q.mood) continue;
        if (length(r, q.cut) != size || !same_text(r, from, size)) continue;
        best = r;
        break;
      }
    }
  }
  return best == std::numeric_limits<qsizetype>::max() ? -1 : best;
}

qsizetype TextIndex::first_holding_entry(const PhraseBase& base, const TextPassQuery& q) const {
  const auto le = static_cast<qsizetype>(q.entry.size());
  if (le == 0) return -1;
  QByteArray exact(le, Qt::Uninitialized), lowered(le, Qt::Uninitialized);
  for (qsizetype i = 0; i < le; ++i) {
    // A character without a Windows-1251 form stands in no phrase.
    if (q.entry[i] < 0) return -1;
    exact[i] = static_cast<char>(q.entry[i]);
    lowered[i] = static_cast<char>(phrase_bytes::lower(q.entry[i]));
  }
  const QByteArrayView pattern(q.as_stored ? exact : lowered);
  QByteArray scratch;
  auto holds = [&](qsizetype r) {
    if (q.mood_rule && base.mood(r) != q.mood) return false;
    const qsizetype lp = length(r, q.cut);
    if (lp < le || !covers(le, lp, q.threshold)) return false;
    const QByteArrayView p = base.phrase_bytes(r).first(lp);
    QByteArrayView text = p;
    if (!q.as_stored) {
      scratch.resize(lp);
      for (qsizetype i = 0; i < lp; ++i) scratch[i] = static_cast<char>(phrase_bytes::lower(at(p, i)));
      text = scratch;
    }
    if (text.indexOf(pattern) < 0) return false;
    return !q.question_rule || p.endsWith('?') == q.entry_asks;
  };
  const TokenIndex::Candidates candidates = base.token_index().containing(lowered);
  if (candidates.all) {
    for (qsizetype r = 0; r < base.size(); ++r)
      if (holds(r)) return r;
    return -1;
  }
  for (const quint32 r : candidates.records)
    if (holds(r)) return r;
  return -1;
}

}  // namespace talven
