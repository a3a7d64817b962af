/*
 * Finds line ends for for_each_line(), on which both splitting and counting rest, so the two agree
 * on what a line is.
 */
#include "common/byte_lines.h"

#include <algorithm>
#include <cstring>

namespace talven {
namespace byte_lines_detail {

qsizetype LineEnds::from(qsizetype pos) {
  // Positions must not go backwards. For "a\r\nb", from(0) finds 1 and 2 and returns 1; from(3)
  // looks for both again and gets the size, 4.
  if (next_cr_ < pos) next_cr_ = find('\r', pos);
  if (next_lf_ < pos) next_lf_ = find('\n', pos);
  return std::min(next_cr_, next_lf_);
}

qsizetype LineEnds::find(char c, qsizetype pos) const {
  if (pos >= size_) return size_;
  const void* hit = std::memchr(data_ + pos, c, static_cast<size_t>(size_ - pos));
  return hit ? static_cast<const char*>(hit) - data_ : size_;
}

}  // namespace byte_lines_detail

std::vector<QByteArrayView> split_lines(QByteArrayView bytes) {
  std::vector<QByteArrayView> lines;
  lines.reserve(static_cast<size_t>(bytes.size() / 32 + 1));
  // The views point into `bytes`, which must outlive them.
  for_each_line(bytes, [&](qsizetype start, qsizetype size) { lines.push_back(bytes.sliced(start, size)); });
  return lines;
}

qsizetype count_lines(QByteArrayView bytes) {
  qsizetype count = 0;
  for_each_line(bytes, [&](qsizetype, qsizetype) { ++count; });
  return count;
}

}  // namespace talven
