/*
 * Turns a whole file into text at once and then moves one position through it, by lines or by
 * comma-separated items; both kinds of read share that position, so they can alternate. Reads past
 * the end give empty values instead of failing, so callers tell the cases apart with exists(),
 * refused() and at_end(). Writing goes the other way: items are encoded into a buffer as they
 * come, and the file is replaced in one go at the end, with problems reported by name.
 */
#include "common/line_file.h"

#include <array>

#include "common/arithmetic.h"
#include "common/cp1251.h"
#include "common/paths.h"
#include "common/text.h"
#include "common/text_copy.h"

namespace talven {
namespace {

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }
bool is_line_break(QChar c) { return c == u'\r' || c == u'\n'; }

// `path` named as the messages name files: relative to the persona directory.
QString file_name_in(const QString& root, const QString& path) {
  // The slash is part of the test, so with root /p the path /p2/x is not taken as inside it and
  // stays whole.
  if (root.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) return path;
  return path.mid(root.size() + 1);
}

}  // namespace

bool has_control_bytes(QByteArrayView bytes) {
  static const std::array<unsigned char, 256> kControl = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 32; ++b) t[b] = b != '\t' && b != '\r' && b != '\n';
    return t;
  }();
  // A block at a time without a branch a byte: this looks at every byte of every file read.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  for (; i + 64 <= n; i += 64) {
    // Flags are OR-ed together and tested once a block: 150 bytes take two blocks of 64, and the
    // loop below checks the last 22.
    unsigned char any = 0;
    for (int k = 0; k < 64; ++k) any |= kControl[p[i + k]];
    if (any) return true;
  }
  for (; i < n; ++i)
    if (kControl[p[i]]) return true;
  return false;
}

QString binary_file_what() { return QStringLiteral("в нём двоичные данные, а не текст"); }

LineReader LineReader::open(const QString& path) {
  QByteArray bytes;
  QString why;
  const ReadStatus status = read_file(path, &bytes, &why);
  if (status != ReadStatus::Read) {
    LineReader none;
    // refused() only tests for a non-empty text, so a refusal without a reason still needs one.
    if (status == ReadStatus::Refused) none.refusal_ = why.isEmpty() ? QStringLiteral("?") : why;
    return none;
  }
  LineReader reader(decode_cp1251(bytes));
  // Checked on the raw bytes before decoding matters; the text is kept all the same, and the
  // caller decides what to do with a binary file.
  reader.binary_ = has_control_bytes(bytes);
  return reader;
}

LineReader LineReader::open(const QString& root, const QString& file, Problems* problems) {
  LineReader reader = open(paths::in(root, file));
  // Asked first, because a refused file says !exists() too and would be reported as missing.
  if (reader.refused())
    report(problems, unreadable_file_message(file, reader.refusal()));
  else if (!reader.exists())
    report(problems, missing_file_message(file));
  return reader;
}

// The end of the text counts as a line end, so the scanning loops stop there without a bounds
// check of their own.
bool LineReader::at_line_end() const { return at_end() || is_line_break(text_.at(pos_)); }

// CR LF is taken as one end, but LF CR as two. Anywhere other than at a line end it does nothing.
void LineReader::consume_line_end() {
  if (at_end()) return;
  if (text_.at(pos_) == u'\r') {
    ++pos_;
    if (!at_end() && text_.at(pos_) == u'\n') ++pos_;
  } else if (text_.at(pos_) == u'\n') {
    ++pos_;
  }
}

QString LineReader::read_line() {
  const qsizetype start = pos_;
  while (!at_line_end()) ++pos_;
  QString line = text_.mid(start, pos_ - start);
  consume_line_end();
  return line;
}

// From `"a,b"x,c` the first item is a,b and the next c. An unquoted item keeps its trailing
// blanks. After a comma that ends a line, one more call returns an empty item and consumes the
// line end.
QString LineReader::read_text_item() {
  while (!at_end() && is_blank(text_.at(pos_))) ++pos_;
  if (at_line_end()) {
    consume_line_end();
    return {};
  }
  if (text_.at(pos_) == u'"') {
    // A quote that is never closed ends with its line, so it cannot swallow the lines below.
    const qsizetype start = ++pos_;
    while (!at_line_end() && text_.at(pos_) != u'"') ++pos_;
    QString item = text_.mid(start, pos_ - start);
    while (!at_line_end() && text_.at(pos_) != u',') ++pos_;
    if (!at_end() && text_.at(pos_) == u',')
      ++pos_;
    else
      consume_line_end();
    return item;
  }
  const qsizetype start = pos_;
  while (!at_line_end() && text_.at(pos_) != u',') ++pos_;
  QString item = text_.mid(start, pos_ - start);
  if (!at_end() && text_.at(pos_) == u',')
    ++pos_;
  else
    consume_line_end();
  return item;
}

// The item is consumed even when it is no number: "12x" gives 0 with `ok` false, and the next read
// starts after it.
qint32 LineReader::read_number_item(bool* ok) {
  if (ok) *ok = false;
  if (at_end()) return 0;
  const QString item = read_text_item().trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < item.size() && (item.at(i) == u'-' || item.at(i) == u'+')) negative = item.at(i++) == u'-';
  const qsizetype digits_start = i;
  qint64 value = 0;
  while (i < item.size() && item.at(i) >= u'0' && item.at(i) <= u'9') {
    // Digits stop counting once the value reaches ten thousand million, so a long run cannot
    // overflow 64 bits; the value is by then far outside 32 bits, and the remaining digits are
    // still stepped over.
    if (value < 10000000000LL) value = value * 10 + (item.at(i).unicode() - u'0');
    ++i;
  }
  if (i == digits_start || i != item.size()) return 0;
  if (negative) value = -value;
  if (ok) *ok = true;
  return clamp_to_int32(static_cast<double>(value));
}

QStringList LineReader::read_all_lines() {
  QStringList lines;
  while (!at_end()) lines.append(read_line());
  return lines;
}

QStringList read_lines(const QString& path, bool* exists) {
  LineReader reader = LineReader::open(path);
  if (exists) *exists = reader.exists();
  return reader.read_all_lines();
}

QStringList read_text_lines(const QString& root, const QString& file, Problems* problems) {
  return read_text_copy(root, file, problems)->lines();
}

// Breaks are replaced before encoding, so each call adds exactly one line. Once a character is
// lost, lossy() stays true for the whole writer.
void LineWriter::text(const QString& item) {
  bool lost = false;
  bytes_.append(encode_cp1251(line_breaks_to_blanks(item), &lost));
  bytes_.append("\r\n");
  lossy_ = lossy_ || lost;
}

QString number_item_text(qint32 value) {
  // Widened first, because the negation of -2147483648 does not fit in 32 bits.
  const qint64 v = value;
  return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(v < 0 ? -v : v) + QLatin1Char(' ');
}

void LineWriter::number(qint32 value) { text(number_item_text(value)); }

bool report_write(const WriteResult& result, const QString& root, Problems* problems, Said said) {
  // Links come before the failure and regardless of it, since a failed set may already have
  // replaced some.
  for (const auto& [path, target] : result.links)
    report(problems, replaced_link_message(file_name_in(root, path), target), Said::EveryTime);
  if (!result.ok) report(problems, unwritable_file_message(file_name_in(root, result.failed), result.error), said);
  return result.ok;
}

bool save_lines(const QString& root, const QString& file, const LineWriter& lines, Problems* problems, Said said) {
  // Lost characters are reported only after a successful write; on failure the lossy text is not
  // what the person needs to hear about.
  if (!report_write(replace_file(paths::in(root, file), lines.bytes()), root, problems, said)) return false;
  if (lines.lossy()) report(problems, lossy_file_message(file));
  return true;
}

}  // namespace talven
