#include "common/text_copy.h"

#include "common/byte_lines.h"
#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/parallel.h"

#include <algorithm>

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

}  // namespace

TextCopy::TextCopy(QByteArray bytes, bool drop_control_lines) : data_(std::move(bytes)), exists_(true) {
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
    const QByteArrayView part = all.sliced(at[c], at[c + 1] - at[c]);
    lines.starts.reserve(static_cast<std::size_t>(part.size() / 48 + 1));
    lines.sizes.reserve(lines.starts.capacity());
    for_each_line(part, [&](qsizetype start, qsizetype size) {
      if (has_control_bytes(part.sliced(start, size))) {
        lines.control = true;
        if (drop_control_lines) return;
      }
      lines.starts.push_back(static_cast<quint32>(at[c] + start));
      lines.sizes.push_back(static_cast<quint32>(size));
    });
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

QString TextCopy::line(qsizetype i) const { return decode_cp1251(bytes(i)); }

QStringList TextCopy::lines() const {
  QStringList out;
  out.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) out.append(line(i));
  return out;
}

bool is_derived_base(const QString& file) { return file == paths::base(1) || file == paths::base(3); }

std::shared_ptr<const TextCopy> read_text_copy(const QString& root, const QString& file, Problems* problems) {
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
  auto copy = std::make_shared<const TextCopy>(std::move(bytes), true);
  if (copy->binary()) report(problems, damaged_file_message(file, binary_file_what()));
  return copy;
}

}  // namespace talven
