#include "training/base_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {
namespace {

// Index just past the line end that starts at `i`, or `i` at the end of the text.
qsizetype skip_line_end(QByteArrayView bytes, qsizetype i) {
  if (i >= bytes.size()) return i;
  if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
  return i + 1;
}

// Finds the next CR or LF fast: the next of each is looked up with memchr
// only once the scan has passed the one found before, so a file with only
// one kind of line end is still read in one sweep.
class LineEnds {
 public:
  explicit LineEnds(QByteArrayView bytes) : data_(bytes.data()), size_(bytes.size()) {}
  qsizetype from(qsizetype pos) {
    if (next_cr_ < pos) next_cr_ = find('\r', pos);
    if (next_lf_ < pos) next_lf_ = find('\n', pos);
    return std::min(next_cr_, next_lf_);
  }

 private:
  qsizetype find(char c, qsizetype pos) const {
    if (pos >= size_) return size_;
    const void* hit = std::memchr(data_ + pos, c, static_cast<size_t>(size_ - pos));
    return hit ? static_cast<const char*>(hit) - data_ : size_;
  }
  const char* data_;
  qsizetype size_;
  qsizetype next_cr_ = -1;
  qsizetype next_lf_ = -1;
};

}  // namespace

std::vector<QByteArrayView> split_lines(QByteArrayView bytes) {
  std::vector<QByteArrayView> lines;
  lines.reserve(static_cast<size_t>(bytes.size() / 32 + 1));
  LineEnds ends(bytes);
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype end = ends.from(pos);
    lines.push_back(bytes.sliced(pos, end - pos));
    pos = skip_line_end(bytes, end);
  }
  return lines;
}

qsizetype count_lines(QByteArrayView bytes) {
  qsizetype count = 0;
  qsizetype pos = 0;
  LineEnds ends(bytes);
  while (pos < bytes.size()) {
    pos = skip_line_end(bytes, ends.from(pos));
    ++count;
  }
  return count;
}

bool read_training_bytes(const QString& root, QByteArray* bytes, Problems* problems) {
  const QString path = paths::in(root, paths::base(0));
  QString why;
  const ReadStatus status = read_file(path, bytes, &why);
  // Every read serves something the person does (a lesson, a deletion, an
  // analysis), and each one that cannot be done is said.
  if (status == ReadStatus::Refused) {
    report(problems, QStringLiteral("Не удалось прочитать файл %1: %2").arg(paths::base(0), why), Said::EveryTime);
    return false;
  }
  if (status == ReadStatus::Missing) {
    QDir().mkpath(QFileInfo(path).path());
    // Created only if still missing: school may have created and taught it
    // since, and replacing it with an empty one would lose what it taught.
    // Said nothing about: the first training base is made at the first use.
    QFile created(path);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    if (read_file(path, bytes, &why) != ReadStatus::Read) {
      report(problems, unwritable_file_message(paths::base(0), created.errorString()), Said::EveryTime);
      return false;
    }
  }
  // Said, but every line is kept: edits pass the lines they do not touch through.
  if (has_control_bytes(*bytes)) report(problems, damaged_file_message(paths::base(0), binary_file_what()));
  return true;
}

}  // namespace talven
