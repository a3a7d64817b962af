#pragma once
// Cutting a file's bytes into lines the way a line read does: at CR LF, CR
// or LF; a last line without line end counts, and a file that ends with a
// line end has no empty line after it.
#include <QByteArrayView>
#include <vector>

namespace talven {

std::vector<QByteArrayView> split_lines(QByteArrayView bytes);
qsizetype count_lines(QByteArrayView bytes);

// Calls f(start, size) for every line, in order, without keeping them.
template <typename F>
void for_each_line(QByteArrayView bytes, F f);

namespace byte_lines_detail {

// Index just past the line end that starts at `i`, or `i` at the end of the text.
inline qsizetype skip_line_end(QByteArrayView bytes, qsizetype i) {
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
  qsizetype from(qsizetype pos);

 private:
  qsizetype find(char c, qsizetype pos) const;
  const char* data_;
  qsizetype size_;
  qsizetype next_cr_ = -1;
  qsizetype next_lf_ = -1;
};

}  // namespace byte_lines_detail

template <typename F>
void for_each_line(QByteArrayView bytes, F f) {
  byte_lines_detail::LineEnds ends(bytes);
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype end = ends.from(pos);
    f(pos, end - pos);
    pos = byte_lines_detail::skip_line_end(bytes, end);
  }
}

}  // namespace talven
