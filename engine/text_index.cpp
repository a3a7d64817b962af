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

// The keys of a record: its text after the cut when the cut takes something
// (first, as the search meets the record's keys), then its lowered text.
// Returns the length the cut leaves.
qsizetype add_keys(QByteArrayView p, quint32 record, std::vector<Key>& keys) {
  const qsizetype cut = phrase_bytes::cut_length(p);
  quint64 h = 0;
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (i == cut) keys.push_back({hash32(h), record | kCutBit});
    h = phrase_bytes::hash_step(h, phrase_bytes::lower(at(p, i)));
  }
  keys.push_back({hash32(h), record});
  return cut;
}

}  // namespace

TextIndex::TextIndex(const PhraseBase& base) {
  const qsizetype n = base.size();
  dropped_.resize(static_cast<std::size_t>(n));
  // The keys of each part of the base, made on threads of their own, then one after the other.
  const int chunks = chunks_for(n);
  std::vector<std::vector<Key>> parts(static_cast<std::size_t>(chunks));
  std::vector<std::vector<quint32>> part_lengths(static_cast<std::size_t>(chunks)), part_cuts(part_lengths);
  for_each_chunk(n, chunks, [&](int c, qint64 from, qint64 to) {
    // Vectors of this thread's own, moved out at the end: neighbouring ones
    // written by two threads at once would share a cache line.
    std::vector<Key> keys;
    std::vector<quint32> lengths, cuts;
    keys.reserve(static_cast<std::size_t>(to - from) * 3 / 2);
    for (qint64 r = from; r < to; ++r) {
      const QByteArrayView p = base.phrase_bytes(r);
      const qsizetype cut = add_keys(p, static_cast<quint32>(r), keys);
      dropped_[r] = static_cast<quint8>(p.size() - cut);
      if (lengths.size() <= static_cast<std::size_t>(p.size())) {
        lengths.resize(static_cast<std::size_t>(p.size()) + 1);
        cuts.resize(lengths.size());
      }
      ++lengths[p.size()];
      ++cuts[cut];
    }
    parts[c] = std::move(keys);
    part_lengths[c] = std::move(lengths);
    part_cuts[c] = std::move(cuts);
  });
  std::vector<Key> keys;
  std::size_t total = 0;
  for (const auto& part : parts) total += part.size();
  keys.reserve(total);
  for (int c = 0; c < chunks; ++c) {
    keys.insert(keys.end(), parts[c].begin(), parts[c].end());
    std::vector<Key>().swap(parts[c]);
    const std::vector<quint32>& lengths = part_lengths[c];
    if (length_count_.size() < lengths.size()) {
      length_count_.resize(lengths.size());
      cut_count_.resize(lengths.size());
    }
    for (std::size_t l = 0; l < lengths.size(); ++l) {
      length_count_[l] += lengths[l];
      cut_count_[l] += part_cuts[c][l];
    }
  }
  set_length_bits();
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

// The records of each group keep the base's order: the ones before the edit,
// then the records put in (in their order, as a stable sort leaves them),
// then the ones after it, each a place further on by the shift. Only the
// entries and groups the edit touches are looked at one by one; the rest is
// copied a stretch at a time.
TextIndex::TextIndex(const TextIndex& before, const PhraseBase& base, const PhraseEdit& edit)
    : length_count_(before.length_count_), cut_count_(before.cut_count_) {
  const auto first = static_cast<quint32>(edit.first), old_end = static_cast<quint32>(edit.old_end);
  const auto shift = static_cast<quint32>(edit.shift());  // modulo 2^32, as the records are
  std::vector<Key> gone, added;
  for (std::size_t i = 0; i < edit.removed.size(); ++i) {
    const QByteArray& p = edit.removed[i];
    count_length(p.size(), add_keys(p, first + static_cast<quint32>(i), gone), -1);
  }
  std::vector<quint8> dropped;
  for (qsizetype r = edit.first; r < edit.new_end; ++r) {
    const QByteArrayView p = base.phrase_bytes(r);
    const qsizetype cut = add_keys(p, static_cast<quint32>(r), added);
    dropped.push_back(static_cast<quint8>(p.size() - cut));
    count_length(p.size(), cut, 1);
  }
  // Trailing lengths no phrase has any more go, as a fresh index never has them.
  while (!length_count_.empty() && length_count_.back() == 0 && cut_count_.back() == 0) {
    length_count_.pop_back();
    cut_count_.pop_back();
  }
  set_length_bits();
  dropped_.reserve(static_cast<std::size_t>(base.size()));
  dropped_.assign(before.dropped_.begin(), before.dropped_.begin() + edit.first);
  dropped_.insert(dropped_.end(), dropped.begin(), dropped.end());
  dropped_.insert(dropped_.end(), before.dropped_.begin() + edit.old_end, before.dropped_.end());

  const auto groups = static_cast<qint64>(before.hashes_.size());
  auto record_of = [](quint32 entry) { return entry & ~kCutBit; };
  auto in_group = [&](qint64 g, quint32 record) {
    const quint32* b = before.entries_.data() + before.group_begin_[g];
    const quint32* e = before.entries_.data() + before.group_begin_[g + 1];
    return std::lower_bound(b, e, record, [&](quint32 x, quint32 r) { return record_of(x) < r; }) -
           before.entries_.data();
  };
  // Where each entry taken out stands, and how each group grows or shrinks.
  std::vector<std::pair<qint64, qint64>> group_change;  // (group, entries more)
  std::vector<quint32> drops;
  for (const Key& k : gone) {
    const qint64 g = before.group(k.hash);
    Q_ASSERT(g >= 0);
    qint64 at = in_group(g, record_of(k.entry));
    while (before.entries_[at] != k.entry) ++at;
    drops.push_back(static_cast<quint32>(at));
    group_change.push_back({g, -1});
  }
  std::sort(drops.begin(), drops.end());
  // Each entry put in: where it goes among the entries, and into which group
  // (a new one: -1 - the group it comes before).
  struct Put {
    quint32 at;
    quint32 hash;
    quint32 entry;
    qint64 group;
  };
  std::vector<Put> puts;
  for (const Key& k : added) {
    const qint64 g = before.group(k.hash);
    if (g >= 0) {
      puts.push_back({static_cast<quint32>(in_group(g, first)), k.hash, k.entry, g});
      group_change.push_back({g, 1});
    } else {
      const qint64 next =
          std::upper_bound(before.hashes_.begin(), before.hashes_.end(), k.hash) - before.hashes_.begin();
      puts.push_back({next < groups ? before.group_begin_[next] : static_cast<quint32>(before.entries_.size()), k.hash,
                      k.entry, -1 - next});
    }
  }
  std::stable_sort(puts.begin(), puts.end(),
                   [](const Put& x, const Put& y) { return x.at < y.at || (x.at == y.at && x.hash < y.hash); });

  // The entries, those after the edit a place further on.
  const std::vector<quint32>& old = before.entries_;
  entries_.reserve(old.size() + puts.size() - drops.size());
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const quint32 e = old[i];
      entries_.push_back(e + (record_of(e) >= old_end ? shift : 0));
    }
  };
  std::size_t i = 0;
  auto next_put = puts.begin();
  auto next_drop = drops.begin();
  while (next_put != puts.end() || next_drop != drops.end()) {
    const std::size_t at = std::min<std::size_t>(next_put != puts.end() ? next_put->at : old.size(),
                                                 next_drop != drops.end() ? *next_drop : old.size());
    copy(i, at);
    i = at;
    for (; next_put != puts.end() && next_put->at == at; ++next_put) entries_.push_back(next_put->entry);
    if (next_drop != drops.end() && *next_drop == at) {
      ++next_drop;
      ++i;
    }
  }
  copy(i, old.size());

  // The groups: the hashes of those left, with the new ones in between.
  std::sort(group_change.begin(), group_change.end());
  std::vector<Put> new_groups;
  for (const Put& p : puts)
    if (p.group < 0) new_groups.push_back(p);
  std::stable_sort(new_groups.begin(), new_groups.end(), [](const Put& x, const Put& y) { return x.hash < y.hash; });
  hashes_.reserve(before.hashes_.size() + new_groups.size());
  group_begin_.reserve(hashes_.capacity() + 1);
  qint64 moved = 0;  // entries more before the group at hand
  qint64 g = 0;
  auto change = group_change.begin();
  auto fresh = new_groups.begin();
  bool same_groups = new_groups.empty();
  while (g < groups) {
    // Up to the next group that changes or that a new group comes before.
    qint64 next = groups;
    if (change != group_change.end()) next = std::min(next, change->first);
    if (fresh != new_groups.end()) next = std::min(next, -1 - fresh->group);
    hashes_.insert(hashes_.end(), before.hashes_.begin() + g, before.hashes_.begin() + next);
    for (qint64 k = g; k < next; ++k) group_begin_.push_back(static_cast<quint32>(before.group_begin_[k] + moved));
    g = next;
    if (g == groups) break;
    for (; fresh != new_groups.end() && -1 - fresh->group == g;) {
      const quint32 hash = fresh->hash;
      hashes_.push_back(hash);
      group_begin_.push_back(static_cast<quint32>(before.group_begin_[g] + moved));
      for (; fresh != new_groups.end() && fresh->hash == hash; ++fresh) ++moved;
    }
    qint64 more = 0;
    for (; change != group_change.end() && change->first == g; ++change) more += change->second;
    if (before.group_begin_[g + 1] - before.group_begin_[g] + more > 0) {
      hashes_.push_back(before.hashes_[g]);
      group_begin_.push_back(static_cast<quint32>(before.group_begin_[g] + moved));
    } else {
      same_groups = false;
    }
    moved += more;
    ++g;
  }
  for (; fresh != new_groups.end();) {
    const quint32 hash = fresh->hash;
    hashes_.push_back(hash);
    group_begin_.push_back(static_cast<quint32>(before.entries_.size() + moved));
    for (; fresh != new_groups.end() && fresh->hash == hash; ++fresh) ++moved;
  }
  group_begin_.push_back(static_cast<quint32>(entries_.size()));
  if (same_groups) {
    directory_ = before.directory_;
  } else {
    directory_.assign(65537, 0);
    for (const quint32 h : hashes_) ++directory_[(h >> 16) + 1];
    for (std::size_t k = 1; k < directory_.size(); ++k) directory_[k] += directory_[k - 1];
  }
}

// Counts a phrase of that length in (step 1) or out (-1).
void TextIndex::count_length(qsizetype size, qsizetype cut, int step) {
  if (length_count_.size() <= static_cast<std::size_t>(size)) {
    length_count_.resize(static_cast<std::size_t>(size) + 1);
    cut_count_.resize(length_count_.size());
  }
  length_count_[size] += static_cast<quint32>(step);
  cut_count_[cut] += static_cast<quint32>(step);
}

void TextIndex::set_length_bits() {
  lengths_.assign(length_count_.size(), 0);
  for (std::size_t l = 0; l < lengths_.size(); ++l)
    lengths_[l] = static_cast<quint8>((length_count_[l] ? 1 : 0) | (cut_count_[l] ? 2 : 0));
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
