#include "engine/token_index.h"

#include <algorithm>
#include <cstring>

#include "engine/phrase_base.h"
#include "engine/phrase_bytes.h"

namespace talven {
namespace {

using phrase_bytes::at;

quint64 lowered_hash(QByteArrayView raw) {
  quint64 h = 0;
  for (qsizetype i = 0; i < raw.size(); ++i) h = phrase_bytes::hash_step(h, phrase_bytes::lower(at(raw, i)));
  return phrase_bytes::finish_hash(h);
}

quint64 plain_hash(QByteArrayView lowered) {
  quint64 h = 0;
  for (qsizetype i = 0; i < lowered.size(); ++i) h = phrase_bytes::hash_step(h, at(lowered, i));
  return phrase_bytes::finish_hash(h);
}

bool equal_lowered(QByteArrayView raw, QByteArrayView lowered) {
  if (raw.size() != lowered.size()) return false;
  for (qsizetype i = 0; i < raw.size(); ++i)
    if (phrase_bytes::lower(at(raw, i)) != at(lowered, i)) return false;
  return true;
}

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

TokenIndex::TokenIndex(const PhraseBase& base) : records_(base.size()) {
  word_begin_.assign(kFirstWord + 1, 0);
  word_hash_.assign(kFirstWord, 0);
  slots_.assign(1024, 0);
  token_begin_.reserve(static_cast<std::size_t>(records_) + 1);
  tokens_.reserve(static_cast<std::size_t>(records_) * 6);
  token_begin_.push_back(0);
  qsizetype fewest = -1;
  for (qsizetype r = 0; r < records_; ++r) {
    const QByteArrayView phrase = base.phrase_bytes(r);
    qsizetype n = 0;
    const phrase_bytes::EndMark mark = phrase_bytes::end_mark(phrase, n);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
      if (phrase_bytes::word(at(phrase, i))) continue;
      add_run(phrase.sliced(start, i - start));
      start = i + 1;
    }
    add_run(phrase.sliced(start, n - start));
    tokens_.push_back(mark);
    token_begin_.push_back(static_cast<quint32>(tokens_.size()));
    const qsizetype kw = token_begin_[r + 1] - token_begin_[r];
    fewest = fewest < 0 ? kw : std::min(fewest, kw);
  }
  if (fewest > 0) fewest_ = fewest;

  // Each record once under each of its tokens, and once more under a token it repeats.
  const std::size_t ids = word_begin_.size() - 1;
  std::vector<quint32> with_count(ids + 1, 0), repeat_count(ids + 1, 0);
  auto for_each_occurrence = [&](auto f) {
    for (qsizetype r = 0; r < records_; ++r) {
      const std::span<const quint32> t = tokens(r);
      for (std::size_t j = 0; j < t.size(); ++j) {
        int before = 0;
        for (std::size_t k = 0; k < j && before < 2; ++k) before += t[k] == t[j] ? 1 : 0;
        f(static_cast<quint32>(r), t[j], before);
      }
    }
  };
  for_each_occurrence([&](quint32, quint32 id, int before) {
    if (before == 0) ++with_count[id];
    if (before == 1) ++repeat_count[id];
  });
  auto begins = [](const std::vector<quint32>& counts) {
    std::vector<quint32> begin(counts.size(), 0);
    for (std::size_t i = 1; i < counts.size(); ++i) begin[i] = begin[i - 1] + counts[i - 1];
    return begin;
  };
  with_begin_ = begins(with_count);
  repeating_begin_ = begins(repeat_count);
  with_.resize(with_begin_.back());
  repeating_.resize(repeating_begin_.back());
  std::vector<quint32> with_at(with_begin_.begin(), with_begin_.end() - 1);
  std::vector<quint32> repeat_at(repeating_begin_.begin(), repeating_begin_.end() - 1);
  for_each_occurrence([&](quint32 r, quint32 id, int before) {
    if (before == 0) with_[with_at[id]++] = r;
    if (before == 1) repeating_[repeat_at[id]++] = r;
  });

  for (quint32 id = kFirstWord; id < ids; ++id) by_start_.push_back(id);
  by_end_ = by_start_;
  std::sort(by_start_.begin(), by_start_.end(),
            [this](quint32 a, quint32 b) { return compare_bytes(word(a), word(b)) < 0; });
  std::sort(by_end_.begin(), by_end_.end(),
            [this](quint32 a, quint32 b) { return compare_reversed(word(a), word(b)) < 0; });
  auto totals = [this](const std::vector<quint32>& order) {
    std::vector<qsizetype> t(order.size() + 1, 0);
    for (std::size_t i = 0; i < order.size(); ++i)
      t[i + 1] = t[i] + static_cast<qsizetype>(records_with(order[i]).size());
    return t;
  };
  start_totals_ = totals(by_start_);
  end_totals_ = totals(by_end_);
}

void TokenIndex::add_run(QByteArrayView raw) {
  if (raw.isEmpty()) {
    tokens_.push_back(kEmpty);
    return;
  }
  const quint64 hash = lowered_hash(raw);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    const quint32 held = slots_[s];
    if (held == 0) break;
    if (word_hash_[held - 1] == hash && equal_lowered(raw, word(held - 1))) {
      tokens_.push_back(held - 1);
      return;
    }
  }
  tokens_.push_back(insert_word(raw, hash));
}

quint32 TokenIndex::insert_word(QByteArrayView raw, quint64 hash) {
  const auto id = static_cast<quint32>(word_begin_.size() - 1);
  for (qsizetype i = 0; i < raw.size(); ++i) blob_.append(static_cast<char>(phrase_bytes::lower(at(raw, i))));
  word_begin_.push_back(static_cast<quint32>(blob_.size()));
  word_hash_.push_back(hash);
  // Kept at most half full, so a word not there is told at the first or second slot.
  if ((word_hash_.size() - kFirstWord) * 2 > slots_.size()) {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (quint32 w = kFirstWord; w <= id; ++w) {
      std::size_t s = word_hash_[w] & mask;
      while (slots_[s] != 0) s = (s + 1) & mask;
      slots_[s] = w + 1;
    }
  } else {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = id + 1;
  }
  return id;
}

qint64 TokenIndex::word_id(QByteArrayView lowered) const {
  if (lowered.isEmpty()) return kEmpty;
  const quint64 hash = plain_hash(lowered);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    const quint32 held = slots_[s];
    if (held == 0) return -1;
    if (word_hash_[held - 1] == hash && word(held - 1) == lowered) return held - 1;
  }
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
    for (quint32 id = kFirstWord; id + 1 < word_begin_.size(); ++id) {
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
