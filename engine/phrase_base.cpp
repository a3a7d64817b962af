#include "engine/phrase_base.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include "common/cp1251.h"
#include "common/mood.h"
#include "common/parallel.h"
#include "common/paths.h"
#include "engine/text_index.h"
#include "engine/token_index.h"
#include "engine/tolerant_base.h"

namespace talven {

struct PhraseBase::Data {
  std::shared_ptr<const TextCopy> text;
  std::vector<quint32> line;  // the record's line in `text`
  std::vector<quint32> bar;   // index of its first "|"
  std::vector<quint8> mood;
  std::vector<quint8> free_order;

  // Made by whichever thread asks first, while the others wait.
  std::once_flag text_once, token_once, tolerant_once;
  std::shared_ptr<const TextIndex> text_index;
  std::shared_ptr<const TokenIndex> token_index;
  std::shared_ptr<const TolerantBase> tolerant;
  // Set once the index above is there, for another copy to take it over.
  std::atomic<bool> text_made{false}, token_made{false}, tolerant_made{false};
  // The indexes of the version before that this copy's are patched from,
  // each held until its own is made, and how the records differ.
  PhraseEdit edit;
  std::shared_ptr<const TextIndex> text_from;
  std::shared_ptr<const TokenIndex> token_from;
  // These two a copy that makes no tolerant base lets go (start_indexes).
  std::mutex tolerant_from_mutex;
  std::shared_ptr<const TolerantBase> tolerant_from;
  // The words of the version before, stemmed, for a tolerant base made anew.
  std::shared_ptr<const TolerantBase::Spellings> known_spellings;
  // The indexes being made in the background; a copy let go waits for them.
  std::mutex started_mutex;
  std::vector<std::future<void>> started;
  ~Data() {
    for (auto& f : started) f.wait();
  }
};

PhraseBase::PhraseBase() : PhraseBase(std::make_shared<const TextCopy>()) {}

PhraseBase::PhraseBase(std::shared_ptr<const TextCopy> text) : data_(std::make_shared<Data>()) {
  data_->text = std::move(text);
  read_records(0, data_->text->size());
}

// Appends the records of lines [from_line, to_line).
void PhraseBase::read_records(qsizetype from_line, qsizetype to_line) {
  Data& d = *data_;
  struct Records {
    std::vector<quint32> line, bar;
    std::vector<quint8> mood, free_order;
  };
  const int chunks = chunks_for(to_line - from_line);
  std::vector<Records> parts(static_cast<std::size_t>(chunks));
  for_each_chunk(to_line - from_line, chunks, [&](int c, qint64 from, qint64 to) {
    Records part;
    for (qint64 i = from_line + from; i < from_line + to; ++i) {
      const QByteArrayView l = d.text->bytes(i);
      const void* hit = std::memchr(l.data(), '|', static_cast<std::size_t>(l.size()));
      const qsizetype bar = hit ? static_cast<const char*>(hit) - l.data() : -1;
      // As the training base refuses it: a first "|" before position 5 makes no key.
      if (bar < 4) continue;
      part.line.push_back(static_cast<quint32>(i));
      part.bar.push_back(static_cast<quint32>(bar));
      part.mood.push_back(static_cast<quint8>(mood_value(QChar(cp1251_char(static_cast<unsigned char>(l[2]))))));
      part.free_order.push_back(l[0] == '0' ? 1 : 0);
    }
    parts[c] = std::move(part);
  });
  for (const Records& p : parts) {
    d.line.insert(d.line.end(), p.line.begin(), p.line.end());
    d.bar.insert(d.bar.end(), p.bar.begin(), p.bar.end());
    d.mood.insert(d.mood.end(), p.mood.begin(), p.mood.end());
    d.free_order.insert(d.free_order.end(), p.free_order.begin(), p.free_order.end());
  }
}

PhraseBase::PhraseBase(std::shared_ptr<const TextCopy> text, const PhraseBase& previous)
    : data_(std::make_shared<Data>()) {
  Data& d = *data_;
  d.text = std::move(text);
  const Data& p = *previous.data_;
  // Records alike at the start and at the end, known by their lines.
  qsizetype front = 0, back = 0;
  if (const auto kept = d.text->kept_from(*p.text)) {
    const auto lines_before = static_cast<quint32>(p.text->size());
    front = std::lower_bound(p.line.begin(), p.line.end(), static_cast<quint32>(kept->front)) - p.line.begin();
    const qsizetype first_back =
        std::lower_bound(p.line.begin() + front, p.line.end(), static_cast<quint32>(lines_before - kept->back)) -
        p.line.begin();
    back = previous.size() - first_back;
    d.line.assign(p.line.begin(), p.line.begin() + front);
    d.bar.assign(p.bar.begin(), p.bar.begin() + front);
    d.mood.assign(p.mood.begin(), p.mood.begin() + front);
    d.free_order.assign(p.free_order.begin(), p.free_order.begin() + front);
    read_records(kept->front, d.text->size() - kept->back);
    const quint32 line_shift = static_cast<quint32>(d.text->size()) - lines_before;  // modulo 2^32
    d.line.reserve(d.line.size() + static_cast<std::size_t>(back));
    for (qsizetype r = first_back; r < previous.size(); ++r) d.line.push_back(p.line[r] + line_shift);
    d.bar.insert(d.bar.end(), p.bar.begin() + first_back, p.bar.end());
    d.mood.insert(d.mood.end(), p.mood.begin() + first_back, p.mood.end());
    d.free_order.insert(d.free_order.end(), p.free_order.begin() + first_back, p.free_order.end());
  } else {
    read_records(0, d.text->size());
  }
  const bool text_made = p.text_made.load(std::memory_order_acquire);
  const bool token_made = p.token_made.load(std::memory_order_acquire);
  const bool tolerant_made = p.tolerant_made.load(std::memory_order_acquire);
  if (!text_made && !token_made && !tolerant_made) return;
  PhraseEdit edit = edit_from(previous, front, back);
  if (edit.first == edit.old_end && edit.first == edit.new_end) {
    // The indexes are made of the phrases and order flags alone, and keep no
    // record's text of their own, so the previous copy's serve this one as
    // they are. Each is taken only when it is there, and once taken is never
    // made here.
    if (text_made) std::call_once(d.text_once, [&] { d.text_index = p.text_index; });
    if (token_made) std::call_once(d.token_once, [&] { d.token_index = p.token_index; });
    if (tolerant_made) std::call_once(d.tolerant_once, [&] { d.tolerant = p.tolerant; });
    d.text_made = d.text_index != nullptr;
    d.token_made = d.token_index != nullptr;
    d.tolerant_made = d.tolerant != nullptr;
    return;
  }
  if ((edit.old_end - edit.first) + (edit.new_end - edit.first) > kPatchedEdit) {
    // Most words of another version are those of this one.
    if (tolerant_made) d.known_spellings = p.tolerant->spellings();
    return;
  }
  for (qsizetype r = edit.first; r < edit.old_end; ++r) edit.removed.push_back(previous.phrase_bytes(r).toByteArray());
  d.edit = std::move(edit);
  if (text_made) d.text_from = p.text_index;
  if (token_made) d.token_from = p.token_index;
  if (tolerant_made) d.tolerant_from = p.tolerant;
}

// The records alike from both ends, by phrase and order flag, beyond the
// `front` and `back` known alike already.
PhraseEdit PhraseBase::edit_from(const PhraseBase& previous, qsizetype front, qsizetype back) const {
  const qsizetype before = previous.size(), now = size();
  const qsizetype most = std::min(before, now);
  auto alike = [&](qsizetype a, qsizetype b) {
    return previous.free_order(a) == free_order(b) && previous.phrase_bytes(a) == phrase_bytes(b);
  };
  qsizetype first = front;
  while (first + back < most && alike(first, first)) ++first;
  qsizetype last = back;
  while (first + last < most && alike(before - 1 - last, now - 1 - last)) ++last;
  PhraseEdit edit;
  edit.first = first;
  edit.old_end = before - last;
  edit.new_end = now - last;
  return edit;
}

PhraseBase PhraseBase::from_lines(const QStringList& lines, const PhraseBase* previous) {
  QByteArray bytes;
  for (const QString& line : lines) {
    for (qsizetype i = 0; i < line.size(); ++i) {
      const int code = cp1251_code(line.at(i));
      bytes.append(static_cast<char>(code >= 0 ? code : 0x98));
      // A character beyond the BMP is one character here too.
      if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) ++i;
    }
    bytes.append("\r\n");
  }
  if (!previous) return PhraseBase(std::make_shared<const TextCopy>(std::move(bytes), false));
  return PhraseBase(std::make_shared<const TextCopy>(std::move(bytes), false, *previous->data_->text), *previous);
}

PhraseBase PhraseBase::read(const QString& root, Problems* problems) {
  return PhraseBase(read_text_copy(root, paths::base(1), problems));
}

qsizetype PhraseBase::size() const { return static_cast<qsizetype>(data_->line.size()); }

QByteArrayView PhraseBase::line_bytes(qsizetype r) const { return data_->text->bytes(data_->line[r]); }

QByteArrayView PhraseBase::phrase_bytes(qsizetype r) const { return line_bytes(r).sliced(3, data_->bar[r] - 3); }

QString PhraseBase::line(qsizetype r) const { return decode_cp1251(line_bytes(r)); }

QString PhraseBase::phrase(qsizetype r) const { return decode_cp1251(phrase_bytes(r)); }

QString PhraseBase::replies(qsizetype r) const {
  const QByteArrayView l = line_bytes(r);
  const qsizetype from = data_->bar[r] + 2;
  return from <= l.size() ? decode_cp1251(l.sliced(from)) : QString();
}

int PhraseBase::mood(qsizetype r) const { return data_->mood[r]; }

bool PhraseBase::free_order(qsizetype r) const { return data_->free_order[r] != 0; }

const TextIndex& PhraseBase::text_index() const {
  std::call_once(data_->text_once, [this] {
    const std::shared_ptr<const TextIndex> from = std::move(data_->text_from);
    data_->text_index =
        from ? std::make_shared<const TextIndex>(*from, *this, data_->edit) : std::make_shared<const TextIndex>(*this);
    data_->text_made.store(true, std::memory_order_release);
  });
  return *data_->text_index;
}

const TokenIndex& PhraseBase::token_index() const {
  std::call_once(data_->token_once, [this] {
    const std::shared_ptr<const TokenIndex> from = std::move(data_->token_from);
    data_->token_index = from ? std::make_shared<const TokenIndex>(*from, *this, data_->edit)
                              : std::make_shared<const TokenIndex>(*this);
    data_->token_made.store(true, std::memory_order_release);
  });
  return *data_->token_index;
}

const TolerantBase& PhraseBase::tolerant() const {
  std::call_once(data_->tolerant_once, [this] {
    std::shared_ptr<const TolerantBase> from;
    std::shared_ptr<const TolerantBase::Spellings> known;
    {
      const std::lock_guard<std::mutex> guard(data_->tolerant_from_mutex);
      from = std::move(data_->tolerant_from);
      known = std::move(data_->known_spellings);
    }
    data_->tolerant = from ? std::make_shared<const TolerantBase>(*from, *this, data_->edit)
                           : std::make_shared<const TolerantBase>(*this, std::move(known));
    data_->tolerant_made.store(true, std::memory_order_release);
  });
  return *data_->tolerant;
}

bool PhraseBase::tolerant_made() const { return data_->tolerant_made.load(std::memory_order_acquire); }

bool PhraseBase::patches_indexes() const {
  return data_->edit.first != data_->edit.old_end || data_->edit.first != data_->edit.new_end;
}

bool PhraseBase::shares_indexes(const PhraseBase& other) const {
  const Data& a = *data_;
  const Data& b = *other.data_;
  auto same = [](const std::atomic<bool>& made_a, const std::atomic<bool>& made_b, const auto& x, const auto& y) {
    return made_a.load(std::memory_order_acquire) && made_b.load(std::memory_order_acquire) && x == y;
  };
  return same(a.text_made, b.text_made, a.text_index, b.text_index) ||
         same(a.token_made, b.token_made, a.token_index, b.token_index) ||
         same(a.tolerant_made, b.tolerant_made, a.tolerant, b.tolerant);
}

void PhraseBase::start_indexes(bool tolerant_too) const {
  const std::lock_guard<std::mutex> guard(data_->started_mutex);
  if (!data_->started.empty()) return;
  // The threads hold the copy without owning it (the copy waits for them
  // before it goes), so that it can go when the last owner lets it go.
  Data* d = data_.get();
  auto borrowed = [d] {
    PhraseBase b;
    b.data_ = std::shared_ptr<Data>(std::shared_ptr<Data>(), d);
    return b;
  };
  // What was taken over from the version before needs no thread. Each index
  // is made on a worker of its own, which keeps the memory its kind needs.
  if (!data_->token_made.load(std::memory_order_acquire))
    data_->started.push_back(on_worker(kTokenWorker, [borrowed] { borrowed().token_index(); }));
  if (tolerant_too && !tolerant_made())
    data_->started.push_back(on_worker(kTolerantWorker, [borrowed] { borrowed().tolerant(); }));
  if (!tolerant_too) {
    // A tolerant base made later, when the switch is on again, is made anew:
    // the one before is not held meanwhile, only its words.
    const std::lock_guard<std::mutex> guard(data_->tolerant_from_mutex);
    if (data_->tolerant_from) data_->known_spellings = data_->tolerant_from->spellings();
    data_->tolerant_from.reset();
  }
}

void PhraseBase::make_indexes(bool tolerant_too) const {
  start_indexes(tolerant_too);
  text_index();
  {
    const std::lock_guard<std::mutex> guard(data_->started_mutex);
    for (auto& f : data_->started) f.wait();
  }
  // Started without it before, when the switch was off.
  if (tolerant_too) tolerant();
}

}  // namespace talven
