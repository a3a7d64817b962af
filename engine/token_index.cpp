#include "engine/token_index.h"

#include <algorithm>
#include <cstring>
#include <future>

#include "common/parallel.h"
#include "engine/phrase_base.h"
#include "engine/phrase_bytes.h"

namespace talven {
namespace {

using phrase_bytes::at;

int compare_bytes(QByteArrayView a, QByteArrayView b) {
  const qsizetype n = std::min(a.size(), b.size());
  const int c = n ? std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) : 0;
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The same from the last byte backwards.
int compare_reversed(QByteArrayView a, QByteArrayView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 1; i <= n; ++i) {
    const unsigned char x = at(a, a.size() - i), y = at(b, b.size() - i);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

// The tokens of records [from, to), with words numbered as `words` meets them.
void TokenIndex::read_tokens(const PhraseBase& base, qsizetype from, qsizetype to, Vocabulary& words,
                             std::vector<quint32>& tokens, std::vector<quint32>& begin) {
  tokens.reserve(tokens.size() + static_cast<std::size_t>(to - from) * 7);
  for (qsizetype r = from; r < to; ++r) {
    const QByteArrayView phrase = base.phrase_bytes(r);
    qsizetype n = 0;
    const phrase_bytes::EndMark mark = phrase_bytes::end_mark(phrase, n);
    qsizetype start = 0;
    quint64 h = 0;
    for (qsizetype i = 0; i <= n; ++i) {
      const unsigned char b = i < n ? at(phrase, i) : 0;
      if (i < n && phrase_bytes::word(b)) {
        h = phrase_bytes::hash_step(h, phrase_bytes::lower(b));
        continue;
      }
      tokens.push_back(i == start ? kEmpty : words.add(phrase.sliced(start, i - start), phrase_bytes::finish_hash(h)));
      start = i + 1;
      h = 0;
    }
    tokens.push_back(mark);
    begin.push_back(static_cast<quint32>(tokens.size()));
  }
}

// The tokens of a part of the base, with words numbered as the part met them.
struct alignas(64) TokenIndex::Chunk {
  Vocabulary words{kFirstWord};
  std::vector<quint32> tokens;
  std::vector<quint32> begin{0};
  std::vector<quint32> global;  // the base's id of each of the part's words

  void read(const PhraseBase& base, qsizetype from, qsizetype to) { read_tokens(base, from, to, words, tokens, begin); }
};

TokenIndex::TokenIndex(const PhraseBase& base) : records_(base.size()), words_(kFirstWord) {
  // Each part is read on a thread of its own, then its words are numbered
  // as the whole base meets them, part after part.
  const int chunks = chunks_for(records_);
  std::vector<Chunk> parts(static_cast<std::size_t>(chunks));
  std::vector<qsizetype> first(static_cast<std::size_t>(chunks) + 1, records_);
  for_each_chunk(records_, chunks, [&](int c, qint64 from, qint64 to) {
    first[c] = from;
    parts[c].read(base, from, to);
  });
  std::vector<std::size_t> token_at(static_cast<std::size_t>(chunks) + 1, 0);
  for (int c = 0; c < chunks; ++c) {
    Chunk& part = parts[c];
    part.global.resize(part.words.end());
    for (quint32 id = 0; id < kFirstWord; ++id) part.global[id] = id;
    for (quint32 id = kFirstWord; id < part.words.end(); ++id)
      part.global[id] = words_.add(part.words.word(id), part.words.hash(id));
    token_at[c + 1] = token_at[c] + part.tokens.size();
  }
  tokens_.resize(token_at.back());
  token_begin_.resize(static_cast<std::size_t>(records_) + 1, 0);
  for_each_chunk(records_, chunks, [&](int c, qint64 from, qint64) {
    const Chunk& part = parts[c];
    for (std::size_t k = 0; k < part.tokens.size(); ++k) tokens_[token_at[c] + k] = part.global[part.tokens[k]];
    for (std::size_t r = 0; r + 1 < part.begin.size(); ++r)
      token_begin_[from + r + 1] = static_cast<quint32>(token_at[c] + part.begin[r + 1]);
  });
  qsizetype fewest = -1;
  for (qsizetype r = 0; r < records_; ++r) {
    const qsizetype kw = token_begin_[r + 1] - token_begin_[r];
    fewest = fewest < 0 ? kw : std::min(fewest, kw);
  }
  if (fewest > 0) fewest_ = fewest;
  parts.clear();
  make_lists(chunks);
  sort_words();
}

TokenIndex::TokenIndex(const TokenIndex& before, const PhraseBase& base, const PhraseEdit& edit)
    : records_(base.size()), words_(before.words_) {
  const qsizetype first = edit.first, old_end = edit.old_end, new_end = edit.new_end;
  std::vector<quint32> added, added_begin{0};
  read_tokens(base, first, new_end, words_, added, added_begin);
  const std::vector<quint32>& old_begin = before.token_begin_;
  // Each record's tokens and the fewest of them on a worker of their own, the
  // lists of the records of each token meanwhile here. The worker uses what
  // this function holds, so it is waited for however the function ends.
  struct Waited {
    std::future<void> done;
    ~Waited() {
      if (done.valid()) done.wait();
    }
  } record_tokens;
  record_tokens.done = on_worker(kTokenPartWorker, [&] {
    const quint32 token_shift = static_cast<quint32>(added.size()) - (old_begin[old_end] - old_begin[first]);
    tokens_.reserve(before.tokens_.size() + added.size());
    tokens_.assign(before.tokens_.begin(), before.tokens_.begin() + old_begin[first]);
    tokens_.insert(tokens_.end(), added.begin(), added.end());
    tokens_.insert(tokens_.end(), before.tokens_.begin() + old_begin[old_end], before.tokens_.end());
    token_begin_.reserve(static_cast<std::size_t>(records_) + 1);
    token_begin_.assign(old_begin.begin(), old_begin.begin() + first + 1);
    for (std::size_t k = 1; k < added_begin.size(); ++k) token_begin_.push_back(old_begin[first] + added_begin[k]);
    const std::size_t kept = token_begin_.size();
    token_begin_.resize(static_cast<std::size_t>(records_) + 1);
    std::transform(old_begin.begin() + old_end + 1, old_begin.end(),
                   token_begin_.begin() + static_cast<qsizetype>(kept),
                   [token_shift](quint32 t) { return t + token_shift; });
    // The fewest tokens: those of the version before unless a record taken out had them.
    bool again = before.records_ == old_end - first;
    for (qsizetype r = first; r < old_end; ++r) again = again || old_begin[r + 1] - old_begin[r] == before.fewest_;
    qsizetype fewest = again ? -1 : before.fewest_;
    for (qsizetype r = again ? 0 : first; r < (again ? records_ : new_end); ++r) {
      const qsizetype kw = token_begin_[r + 1] - token_begin_[r];
      fewest = fewest < 0 ? kw : std::min(fewest, kw);
    }
    fewest_ = fewest > 0 ? fewest : 2;
  });

  // The records of each token: those before the edit, those put in, those
  // after it a place further on. What comes in and goes out is placed one
  // entry at a time; the rest is copied in one sweep.
  const std::size_t ids = words_.end(), old_ids = before.words_.end();
  const auto from = static_cast<quint32>(first), to = static_cast<quint32>(old_end);
  const auto shift = static_cast<quint32>(edit.shift());
  // Each record's tokens once, and once more those it repeats, as (id, record).
  auto lists_of = [](std::span<const quint32> tokens, quint32 r, std::vector<std::pair<quint32, quint32>>& with,
                     std::vector<std::pair<quint32, quint32>>& repeating) {
    std::vector<quint32> t(tokens.begin(), tokens.end());
    std::sort(t.begin(), t.end());
    for (std::size_t k = 0; k < t.size(); ++k) {
      if (k == 0 || t[k] != t[k - 1]) with.push_back({t[k], r});
      if (k > 0 && t[k] == t[k - 1] && (k == 1 || t[k] != t[k - 2])) repeating.push_back({t[k], r});
    }
  };
  std::vector<std::pair<quint32, quint32>> with_added, repeating_added, with_gone, repeating_gone;
  for (std::size_t k = 0; k + 1 < added_begin.size(); ++k)
    lists_of(std::span<const quint32>(added).subspan(added_begin[k], added_begin[k + 1] - added_begin[k]),
             static_cast<quint32>(first + static_cast<qsizetype>(k)), with_added, repeating_added);
  for (qsizetype r = first; r < old_end; ++r)
    lists_of(before.tokens(r), static_cast<quint32>(r), with_gone, repeating_gone);
  auto patch = [&](const std::vector<quint32>& list, const std::vector<quint32>& begin,
                   std::vector<std::pair<quint32, quint32>>& put, std::vector<std::pair<quint32, quint32>>& gone,
                   std::vector<quint32>& out, std::vector<quint32>& out_begin) {
    std::sort(put.begin(), put.end());
    std::sort(gone.begin(), gone.end());
    // Where each comes in or goes out in the old list; a record put in goes
    // before the first record of its token at or after the edit.
    struct Change {
      quint32 at;
      bool in;
      quint32 record;
    };
    std::vector<Change> changes;
    auto place_of = [&](quint32 id, quint32 record) {
      if (id >= old_ids) return static_cast<quint32>(list.size());
      return static_cast<quint32>(std::lower_bound(list.data() + begin[id], list.data() + begin[id + 1], record) -
                                  list.data());
    };
    for (const auto& [id, r] : put) changes.push_back({place_of(id, from), true, r});
    for (const auto& [id, r] : gone) changes.push_back({place_of(id, r), false, 0});
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& x, const Change& y) { return x.at < y.at || (x.at == y.at && x.in && !y.in); });
    out.resize(list.size() + put.size() - gone.size());
    quint32* o = out.data();
    // Locals, so that the loop neither reloads them nor fears to write over them.
    auto sweep = [&o, in = list.data(), to, shift](std::size_t a, std::size_t b) {
      quint32* w = o;
      for (std::size_t k = a; k < b; ++k) w[k - a] = in[k] + (in[k] >= to ? shift : 0u);
      o = w + (b - a);
    };
    std::size_t done = 0;
    for (const Change& c : changes) {
      sweep(done, c.at);
      done = c.at;
      if (c.in) {
        *o++ = c.record;
      } else {
        ++done;
      }
    }
    sweep(done, list.size());
    // Each list begins as many entries further on as came in before it, less those that went.
    out_begin.resize(ids + 1);
    auto p = put.begin();
    auto g = gone.begin();
    qint64 moved = 0;
    for (std::size_t id = 0; id <= ids; ++id) {
      out_begin[id] = static_cast<quint32>((id < old_ids ? begin[id] : list.size()) + moved);
      for (; p != put.end() && p->first == id; ++p) ++moved;
      for (; g != gone.end() && g->first == id; ++g) --moved;
    }
  };
  patch(before.with_, before.with_begin_, with_added, with_gone, with_, with_begin_);
  patch(before.repeating_, before.repeating_begin_, repeating_added, repeating_gone, repeating_, repeating_begin_);

  // The orders of words: without those no record holds now, with those that
  // a record holds again or for the first time, merged in.
  auto holds = [](const std::vector<quint32>& begin, std::size_t id) {
    return id + 1 < begin.size() && begin[id + 1] > begin[id];
  };
  std::vector<quint32> come;
  for (std::size_t id = kFirstWord; id < ids; ++id)
    if (holds(with_begin_, id) && !holds(before.with_begin_, id)) come.push_back(static_cast<quint32>(id));
  auto merge = [&](const std::vector<quint32>& order, auto less) {
    std::vector<quint32> sorted_come = come;
    std::sort(sorted_come.begin(), sorted_come.end(), less);
    std::vector<quint32> out;
    out.reserve(order.size() + come.size());
    auto c = sorted_come.begin();
    for (const quint32 id : order) {
      if (!holds(with_begin_, id)) continue;
      for (; c != sorted_come.end() && less(*c, id); ++c) out.push_back(*c);
      out.push_back(id);
    }
    out.insert(out.end(), c, sorted_come.end());
    return out;
  };
  by_start_ = merge(before.by_start_, [this](quint32 a, quint32 b) { return compare_bytes(word(a), word(b)) < 0; });
  by_end_ = merge(before.by_end_, [this](quint32 a, quint32 b) { return compare_reversed(word(a), word(b)) < 0; });
  start_totals_ = totals(by_start_);
  end_totals_ = totals(by_end_);
  record_tokens.done.get();
}

std::vector<qsizetype> TokenIndex::totals(const std::vector<quint32>& order) const {
  std::vector<qsizetype> t(order.size() + 1, 0);
  for (std::size_t i = 0; i < order.size(); ++i)
    t[i + 1] = t[i] + static_cast<qsizetype>(records_with(order[i]).size());
  return t;
}

bool TokenIndex::same_as(const TokenIndex& o) const {
  if (records_ != o.records_ || fewest_ != o.fewest_ || token_begin_ != o.token_begin_) return false;
  // Each word of this index as the other numbers it; -1 for one it lacks.
  std::vector<qint64> other_id(words_.end(), -1);
  for (quint32 id = 0; id < words_.end(); ++id)
    other_id[id] = id < kFirstWord ? id : o.words_.find(word(id), Vocabulary::hash_of(word(id)));
  quint32 held = 0;
  for (quint32 id = 0; id < words_.end(); ++id) {
    if (records_with(id).empty() && id >= kFirstWord) continue;
    ++held;
    if (other_id[id] < 0) return false;
    const auto theirs = static_cast<quint32>(other_id[id]);
    if (!std::ranges::equal(records_with(id), o.records_with(theirs)) ||
        !std::ranges::equal(records_repeating(id), o.records_repeating(theirs)))
      return false;
  }
  if (held != o.words_.end()) return false;
  for (std::size_t k = 0; k < tokens_.size(); ++k)
    if (other_id[tokens_[k]] != o.tokens_[k]) return false;
  auto same_order = [&](const std::vector<quint32>& a, const std::vector<quint32>& b) {
    return std::ranges::equal(a, b, [&](quint32 x, quint32 y) { return other_id[x] == y; });
  };
  return same_order(by_start_, o.by_start_) && same_order(by_end_, o.by_end_) && start_totals_ == o.start_totals_ &&
         end_totals_ == o.end_totals_;
}

// Each record once under each of its tokens, and once more under a token it
// repeats: counted part by part, then filled in, so every list keeps the
// base's order.
void TokenIndex::make_lists(int chunks) {
  const std::size_t ids = words_.end();
  std::vector<std::vector<quint32>> with_count(static_cast<std::size_t>(chunks), std::vector<quint32>(ids, 0));
  std::vector<std::vector<quint32>> repeat_count = with_count;
  // `times` counts a token's occurrences in the record at hand.
  auto walk = [&](qint64 from, qint64 to, auto f) {
    std::vector<quint32> seen_in(ids, ~0u);
    std::vector<quint8> times(ids, 0);
    for (qint64 r = from; r < to; ++r) {
      for (const quint32 id : tokens(r)) {
        if (seen_in[id] != r) {
          seen_in[id] = static_cast<quint32>(r);
          times[id] = 0;
        }
        if (times[id] < 2) f(static_cast<quint32>(r), id, times[id]++);
      }
    }
  };
  for_each_chunk(records_, chunks, [&](int c, qint64 from, qint64 to) {
    walk(from, to, [&](quint32, quint32 id, int before) {
      if (before == 0) ++with_count[c][id];
      if (before == 1) ++repeat_count[c][id];
    });
  });
  // The counts become where each part writes its records of each token.
  auto place = [&](std::vector<std::vector<quint32>>& counts, std::vector<quint32>& begin) {
    begin.assign(ids + 1, 0);
    quint32 at = 0;
    for (std::size_t id = 0; id < ids; ++id) {
      begin[id] = at;
      for (auto& part : counts) {
        const quint32 n = part[id];
        part[id] = at;
        at += n;
      }
    }
    begin[ids] = at;
  };
  place(with_count, with_begin_);
  place(repeat_count, repeating_begin_);
  with_.resize(with_begin_.back());
  repeating_.resize(repeating_begin_.back());
  for_each_chunk(records_, chunks, [&](int c, qint64 from, qint64 to) {
    walk(from, to, [&](quint32 r, quint32 id, int before) {
      if (before == 0) with_[with_count[c][id]++] = r;
      if (before == 1) repeating_[repeat_count[c][id]++] = r;
    });
  });
}

void TokenIndex::sort_words() {
  for (quint32 id = kFirstWord; id < words_.end(); ++id) by_start_.push_back(id);
  by_end_ = by_start_;
  std::sort(by_start_.begin(), by_start_.end(),
            [this](quint32 a, quint32 b) { return compare_bytes(word(a), word(b)) < 0; });
  std::sort(by_end_.begin(), by_end_.end(),
            [this](quint32 a, quint32 b) { return compare_reversed(word(a), word(b)) < 0; });
  start_totals_ = totals(by_start_);
  end_totals_ = totals(by_end_);
}

qint64 TokenIndex::word_id(QByteArrayView lowered) const {
  if (lowered.isEmpty()) return kEmpty;
  return words_.find(lowered, Vocabulary::hash_of(lowered));
}

// The words that begin with `piece` (in by_start_), or end with it (in
// by_end_, `reversed`), as a range of that order, and how many records they
// stand in. Cut to the piece's length, the words keep their order, so those
// equal to it stand together.
qsizetype TokenIndex::range_total(bool reversed, QByteArrayView piece, std::pair<qsizetype, qsizetype>& range) const {
  const std::vector<quint32>& order = reversed ? by_end_ : by_start_;
  const std::vector<qsizetype>& totals = reversed ? end_totals_ : start_totals_;
  const qsizetype n = piece.size();
  auto cut = [&](quint32 id) {
    const QByteArrayView w = word(id);
    return reversed ? compare_reversed(w.last(std::min(w.size(), n)), piece)
                    : compare_bytes(w.first(std::min(w.size(), n)), piece);
  };
  const auto lo = std::partition_point(order.begin(), order.end(), [&](quint32 id) { return cut(id) < 0; });
  const auto hi = std::partition_point(lo, order.end(), [&](quint32 id) { return cut(id) == 0; });
  range = {lo - order.begin(), hi - order.begin()};
  return totals[range.second] - totals[range.first];
}

TokenIndex::Candidates TokenIndex::containing(QByteArrayView lowered) const {
  struct Piece {
    enum Kind { Whole, Start, End, Inside } kind = Whole;
    qsizetype count = -1;
    qint64 id = -1;
    std::pair<qsizetype, qsizetype> range{0, 0};
    QByteArrayView text;
  };
  std::vector<Piece> pieces;
  const qsizetype len = lowered.size();
  for (qsizetype a = 0; a < len;) {
    if (!phrase_bytes::word(at(lowered, a))) {
      ++a;
      continue;
    }
    qsizetype b = a;
    while (b < len && phrase_bytes::word(at(lowered, b))) ++b;
    Piece p;
    p.text = lowered.sliced(a, b - a);
    const bool open_left = a == 0, open_right = b == len;
    if (!open_left && !open_right) {
      p.kind = Piece::Whole;
      p.id = word_id(p.text);
      p.count = p.id < 0 ? 0 : static_cast<qsizetype>(records_with(static_cast<quint32>(p.id)).size());
    } else if (!open_left) {
      // The entry ends inside a word: the word begins with the piece.
      p.kind = Piece::Start;
      p.count = range_total(false, p.text, p.range);
    } else if (!open_right) {
      p.kind = Piece::End;
      p.count = range_total(true, p.text, p.range);
    } else {
      p.kind = Piece::Inside;
    }
    if (p.count == 0) return {};  // a piece no word holds: no phrase holds the entry
    pieces.push_back(p);
    a = b;
  }
  if (pieces.empty()) return {true, {}};
  // Words that hold the piece anywhere are looked for only when nothing else says more.
  std::vector<quint32> inside;
  if (pieces.size() == 1 && pieces.front().kind == Piece::Inside) {
    Piece& p = pieces.front();
    p.count = 0;
    for (quint32 id = kFirstWord; id < words_.end(); ++id) {
      if (!word(id).contains(p.text)) continue;
      inside.push_back(id);
      p.count += static_cast<qsizetype>(records_with(id).size());
    }
    if (p.count == 0) return {};
  }
  const Piece& best = *std::min_element(pieces.begin(), pieces.end(), [this](const Piece& x, const Piece& y) {
    return (x.count < 0 ? records_ : x.count) < (y.count < 0 ? records_ : y.count);
  });
  if (best.count < 0 || best.count > records_ / 4) return {true, {}};
  std::vector<quint32> ids;
  if (best.kind == Piece::Whole) ids.push_back(static_cast<quint32>(best.id));
  if (best.kind == Piece::Start)
    ids.assign(by_start_.begin() + best.range.first, by_start_.begin() + best.range.second);
  if (best.kind == Piece::End) ids.assign(by_end_.begin() + best.range.first, by_end_.begin() + best.range.second);
  if (best.kind == Piece::Inside) ids = inside;
  Candidates out;
  out.records.reserve(static_cast<std::size_t>(best.count));
  for (const quint32 id : ids) {
    const std::span<const quint32> r = records_with(id);
    out.records.insert(out.records.end(), r.begin(), r.end());
  }
  if (ids.size() > 1) {
    std::sort(out.records.begin(), out.records.end());
    out.records.erase(std::unique(out.records.begin(), out.records.end()), out.records.end());
  }
  return out;
}

}  // namespace talven
