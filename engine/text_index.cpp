#include "engine/text_index.h"

#include <QByteArray>
#include <algorithm>
#include <limits>

#include "common/parallel.h"
#include "engine/phrase_base.h"
#include "engine/phrase_bytes.h"
#include "engine/token_index.h"

namespace talven {
namespace {

using phrase_bytes::at;
constexpr quint32 kCutBit = 0x80000000u;

quint32 hash32(quint64 h) { return static_cast<quint32>(phrase_bytes::finish_hash(h) >> 32); }

struct Key {
  quint32 hash;
  quint32 entry;
};

// A stable sort by the hash, sixteen bits a pass: texts of one hash end up
// together, each group's records in the base's order. `top` counts the keys
// of each top 16 bits.
void sort_by_hash(std::vector<Key>& keys, std::vector<quint32>& top) {
  std::vector<Key> other(keys.size());
  for (const int shift : {0, 16}) {
    std::vector<quint32> count(65537, 0);
    for (const Key& k : keys) ++count[((k.hash >> shift) & 0xFFFF) + 1];
    for (std::size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
    if (shift == 16) top = count;
    for (const Key& k : keys) other[count[(k.hash >> shift) & 0xFFFF]++] = k;
    keys.swap(other);
  }
}

// The coverage of the two lengths as the passes compute it, in double precision.
bool covers(qsizetype part, qsizetype whole, double threshold) {
  return 100.0 * (static_cast<double>(part) / static_cast<double>(whole)) >= threshold;
}

}  // namespace

TextIndex::TextIndex(const PhraseBase& base) {
  const qsizetype n = base.size();
  dropped_.resize(static_cast<std::size_t>(n));
  // The keys of each part of the base, made on threads of their own, then one after the other.
  const int chunks = chunks_for(n);
  std::vector<std::vector<Key>> parts(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint8>> part_lengths(static_cast<std::size_t>(chunks));
  for_each_chunk(n, chunks, [&](int c, qint64 from, qint64 to) {
    // Vectors of this thread's own, moved out at the end: neighbouring ones
    // written by two threads at once would share a cache line.
    std::vector<Key> keys;
    std::vector<quint8> lengths;
    keys.reserve(static_cast<std::size_t>(to - from) * 3 / 2);
    for (qint64 r = from; r < to; ++r) {
      const QByteArrayView p = base.phrase_bytes(r);
      const qsizetype cut = phrase_bytes::cut_length(p);
      dropped_[r] = static_cast<quint8>(p.size() - cut);
      if (lengths.size() <= static_cast<std::size_t>(p.size())) lengths.resize(static_cast<std::size_t>(p.size()) + 1);
      lengths[p.size()] |= 1;
      lengths[cut] |= 2;
      quint64 h = 0;
      for (qsizetype i = 0; i < p.size(); ++i) {
        if (i == cut) keys.push_back({hash32(h), static_cast<quint32>(r) | kCutBit});
        h = phrase_bytes::hash_step(h, phrase_bytes::lower(at(p, i)));
      }
      keys.push_back({hash32(h), static_cast<quint32>(r)});
    }
    parts[c] = std::move(keys);
    part_lengths[c] = std::move(lengths);
  });
  std::vector<Key> keys;
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  keys.reserve(total);
  for (int c = 0; c < chunks; ++c) {
    keys.insert(keys.end(), parts[c].begin(), parts[c].end());
    std::vector<Key>().swap(parts[c]);
    const std::vector<quint8>& lengths = part_lengths[c];
    if (lengths_.size() < lengths.size()) lengths_.resize(lengths.size());
    for (std::size_t l = 0; l < lengths.size(); ++l) lengths_[l] |= lengths[l];
  }
  std::vector<quint32> top;
  sort_by_hash(keys, top);
  entries_.resize(keys.size());
  directory_.assign(65537, 0);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k == 0 || keys[k].hash != keys[k - 1].hash) {
      hashes_.push_back(keys[k].hash);
      group_begin_.push_back(static_cast<quint32>(k));
      ++directory_[(keys[k].hash >> 16) + 1];
    }
    entries_[k] = keys[k].entry;
  }
  group_begin_.push_back(static_cast<quint32>(keys.size()));
  for (std::size_t i = 1; i < directory_.size(); ++i) directory_[i] += directory_[i - 1];
}

qsizetype TextIndex::length(const PhraseBase& base, qsizetype record, bool cut) const {
  return base.phrase_bytes(record).size() - (cut ? dropped_[record] : 0);
}

qint64 TextIndex::group(quint32 hash) const {
  const auto begin = hashes_.begin() + directory_[hash >> 16];
  const auto end = hashes_.begin() + directory_[(hash >> 16) + 1];
  const auto it = std::lower_bound(begin, end, hash);
  return it != end && *it == hash ? it - hashes_.begin() : -1;
}

qsizetype TextIndex::first_inside_entry(const PhraseBase& base, const TextPassQuery& q) const {
  const auto le = static_cast<qsizetype>(q.entry.size());
  if (q.length == 0) return -1;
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
      if (!has_length(size, q.cut) || !covers(size, q.length, q.threshold)) continue;
      if (q.question_rule && (q.entry[from + size - 1] == '?') != q.entry_asks) continue;
      const qint64 g = group(hash32(h));
      if (g < 0) continue;
      for (quint32 e = group_begin_[g]; e < group_begin_[g + 1]; ++e) {
        const quint32 entry = entries_[e];
        const qsizetype r = entry & ~kCutBit;
        if (r >= best) break;
        // The text after the cut stands under its own hash; a phrase the cut leaves alone stands once.
        const bool is_cut_text = (entry & kCutBit) != 0;
        if (q.cut ? !is_cut_text && dropped_[r] != 0 : is_cut_text) continue;
        if (q.mood_rule && base.mood(r) != q.mood) continue;
        if (length(base, r, q.cut) != size || !same_text(r, from, size)) continue;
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
    const qsizetype lp = length(base, r, q.cut);
    if (lp < le || !covers(q.length, lp, q.threshold)) return false;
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
