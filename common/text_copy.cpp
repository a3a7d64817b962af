#include "common/text_copy.h"

#include "common/byte_lines.h"
#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace talven {
namespace {

// Where the line after `pos` begins: past the first line end from there.
qsizetype next_line_start(QByteArrayView all, qsizetype pos) {
  while (pos < all.size() && all[pos] != '\r' && all[pos] != '\n') ++pos;
  if (pos < all.size() && all[pos] == '\r' && pos + 1 < all.size() && all[pos + 1] == '\n') ++pos;
  return std::min(pos + 1, all.size());
}

struct Lines {
  std::vector<quint32> starts, sizes;
  bool control = false;
};

std::atomic<quint64> next_serial{1};

// How many bytes two texts have alike at the start; a block at a time first,
// as a new version mostly differs in a few lines.
constexpr qsizetype kBlock = 4096;

qsizetype alike_at_start(QByteArrayView a, QByteArrayView b) {
  const qsizetype n = std::min(a.size(), b.size());
  qsizetype i = 0;
  while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The same at the end, at most `limit` bytes.
qsizetype alike_at_end(QByteArrayView a, QByteArrayView b, qsizetype limit) {
  const char* ea = a.data() + a.size();
  const char* eb = b.data() + b.size();
  qsizetype i = 0;
  while (i + kBlock <= limit && std::memcmp(ea - i - kBlock, eb - i - kBlock, kBlock) == 0) i += kBlock;
  while (i < limit && ea[-i - 1] == eb[-i - 1]) ++i;
  return i;
}

}  // namespace

TextCopy::TextCopy() : serial_(next_serial++) {}

// The lines that start in [from, to), both line starts.
void TextCopy::cut(qsizetype from, qsizetype to, std::vector<quint32>& starts, std::vector<quint32>& sizes,
                   bool& control) const {
  const QByteArrayView part = QByteArrayView(data_).sliced(from, to - from);
  for_each_line(part, [&](qsizetype start, qsizetype size) {
    if (has_control_bytes(part.sliced(start, size))) {
      control = true;
      if (drop_) return;
    }
    starts.push_back(static_cast<quint32>(from + start));
    sizes.push_back(static_cast<quint32>(size));
  });
}

TextCopy::TextCopy(QByteArray bytes, bool drop_control_lines)
    : data_(std::move(bytes)), exists_(true), drop_(drop_control_lines), serial_(next_serial++) {
  const QByteArrayView all(data_);
  // Large files are cut into parts at line ends, each read on a thread of
  // its own. Files are refused beyond kMaxFileBytes, well within 32 bits.
  const int chunks = chunks_for(all.size() / 64);
  std::vector<qsizetype> at(static_cast<std::size_t>(chunks) + 1, all.size());
  at[0] = 0;
  for (int c = 1; c < chunks; ++c) at[c] = std::max(at[c - 1], next_line_start(all, all.size() / chunks * c));
  std::vector<Lines> parts(static_cast<std::size_t>(chunks));
  for_each_chunk(chunks, chunks, [&](int c, qint64, qint64) {
    Lines lines;
    lines.starts.reserve(static_cast<std::size_t>((at[c + 1] - at[c]) / 48 + 1));
    lines.sizes.reserve(lines.starts.capacity());
    cut(at[c], at[c + 1], lines.starts, lines.sizes, lines.control);
    parts[c] = std::move(lines);
  });
  std::size_t total = 0;
  for (const Lines& p : parts) total += p.starts.size();
  starts_.reserve(total);
  sizes_.reserve(total);
  for (const Lines& p : parts) {
    starts_.insert(starts_.end(), p.starts.begin(), p.starts.end());
    sizes_.insert(sizes_.end(), p.sizes.begin(), p.sizes.end());
    binary_ = binary_ || p.control;
  }
}

// A line stands alike in both texts when its bytes, its line end and the
// byte after it (which tells CR LF from CR) do; where a line starts depends
// on the two bytes before it alone. So the lines that end inside the bytes
// alike at the start are the same, and so are those that start inside the
// bytes alike at the end.
TextCopy::TextCopy(QByteArray bytes, bool drop_control_lines, const TextCopy& previous)
    : data_(std::move(bytes)), exists_(true), drop_(drop_control_lines), serial_(next_serial++) {
  // Which lines a copy with control lines left out or kept has is not known
  // from its lines alone.
  if (!previous.exists_ || previous.binary_ || previous.drop_ != drop_) {
    *this = TextCopy(std::move(data_), drop_);
    return;
  }
  const QByteArrayView now(data_), before(previous.data_);
  const qsizetype start = alike_at_start(now, before);
  const qsizetype end = alike_at_end(now, before, std::min(now.size(), before.size()) - start);
  const auto& ps = previous.starts_;
  const auto& pz = previous.sizes_;
  const auto lines = static_cast<qsizetype>(ps.size());
  // Lines whose end and the byte after it lie among the bytes alike at the start.
  qsizetype front = 0;
  for (qsizetype lo = 0, hi = lines; lo < hi;) {
    const qsizetype mid = (lo + hi) / 2;
    if (qsizetype{ps[mid]} + pz[mid] + 2 <= start) {
      front = lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Lines that start after the first byte alike at the end.
  const qsizetype shift = now.size() - before.size();
  const auto first_back = std::lower_bound(ps.begin() + front, ps.end(), before.size() - end + 1) - ps.begin();
  const qsizetype back = lines - first_back;
  const qsizetype from =
      front > 0 ? byte_lines_detail::skip_line_end(before, qsizetype{ps[front - 1]} + pz[front - 1]) : 0;
  const qsizetype to = back > 0 ? qsizetype{ps[first_back]} + shift : now.size();
  starts_.assign(ps.begin(), ps.begin() + front);
  sizes_.assign(pz.begin(), pz.begin() + front);
  cut(from, to, starts_, sizes_, binary_);
  starts_.reserve(starts_.size() + static_cast<std::size_t>(back));
  for (qsizetype i = first_back; i < lines; ++i) starts_.push_back(static_cast<quint32>(ps[i] + shift));
  sizes_.insert(sizes_.end(), pz.begin() + first_back, pz.end());
  made_after_ = previous.serial_;
  kept_ = {front, back};
  same_as_before_ = now.size() == before.size() && start == now.size();
}

bool TextCopy::same_content(const TextCopy& other) const {
  if (made_after_ != 0 && made_after_ == other.serial_) return same_as_before_;
  return exists_ == other.exists_ && data_ == other.data_;
}

std::optional<TextCopy::Kept> TextCopy::kept_from(const TextCopy& previous) const {
  if (made_after_ == 0 || made_after_ != previous.serial_) return std::nullopt;
  return kept_;
}

QString TextCopy::line(qsizetype i) const { return decode_cp1251(bytes(i)); }

QStringList TextCopy::lines() const {
  QStringList out;
  out.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) out.append(line(i));
  return out;
}

bool is_derived_base(const QString& file) { return file == paths::base(1) || file == paths::base(3); }

std::shared_ptr<const TextCopy> read_text_copy(const QString& root, const QString& file, Problems* problems,
                                               const TextCopy* previous) {
  QByteArray bytes;
  QString why;
  ReadStatus status;
  {
    // Not had in time: the file is read all the same, as a rename never tears it.
    std::optional<EditLock> lock;
    if (is_derived_base(file)) lock.emplace(paths::in(root, file), EditLock::Mode::Shared);
    status = read_file(paths::in(root, file), &bytes, &why);
  }
  if (status == ReadStatus::Refused) {
    report(problems, unreadable_file_message(file, why.isEmpty() ? QStringLiteral("?") : why));
    return std::make_shared<const TextCopy>();
  }
  if (status == ReadStatus::Missing) {
    report(problems, missing_file_message(file));
    return std::make_shared<const TextCopy>();
  }
  auto copy = previous ? std::make_shared<const TextCopy>(std::move(bytes), true, *previous)
                       : std::make_shared<const TextCopy>(std::move(bytes), true);
  if (copy->binary()) report(problems, damaged_file_message(file, binary_file_what()));
  return copy;
}

}  // namespace talven
