#include "common/text_copy.h"

#include "common/byte_lines.h"
#include "common/cp1251.h"
#include "common/line_file.h"

namespace talven {
namespace {

bool has_control_character(QByteArrayView line) {
  for (const char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 && b != '\t') return true;
  }
  return false;
}

}  // namespace

TextCopy::TextCopy(QByteArray bytes, bool drop_control_lines) : data_(std::move(bytes)), exists_(true) {
  const QByteArrayView all(data_);
  starts_.reserve(static_cast<std::size_t>(all.size() / 48 + 1));
  sizes_.reserve(starts_.capacity());
  // Files are refused beyond kMaxFileBytes, well within 32 bits.
  for_each_line(all, [&](qsizetype start, qsizetype size) {
    if (drop_control_lines && has_control_character(all.sliced(start, size))) return;
    starts_.push_back(static_cast<quint32>(start));
    sizes_.push_back(static_cast<quint32>(size));
  });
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
  const bool binary = has_control_bytes(bytes);
  if (binary) report(problems, damaged_file_message(file, binary_file_what()));
  return std::make_shared<const TextCopy>(std::move(bytes), binary);
}

}  // namespace talven
