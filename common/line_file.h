#pragma once
// Every file of the system is Windows-1251 text of CR LF lines. Each write puts
// exactly one item on a line; reads take whole lines or items that end at a
// comma or the line end, and both kinds of read may be mixed on one file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/edit_lock.h"
#include "common/file_store.h"
#include "common/problems.h"

namespace talven {

class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(QString text) : text_(std::move(text)), exists_(true) {}

  // Reads the whole file at once (see read_file). A missing or refused file
  // gives a reader that is at end at once and says !exists().
  static LineReader open(const QString& path);
  // The same for the persona's file `file` under `root`; a missing or refused
  // file is reported naming it.
  static LineReader open(const QString& root, const QString& file, Problems* problems);

  bool exists() const { return exists_; }
  // The file is there but was not read: a FIFO, a device, too large...
  bool refused() const { return !refusal_.isEmpty(); }
  const QString& refusal() const { return refusal_; }
  // The file holds control bytes no text holds (see has_control_bytes).
  bool binary() const { return binary_; }
  bool at_end() const { return pos_ >= text_.size(); }

  // Up to the next CR LF, CR or LF; the line end is consumed, not returned.
  // Past the end: an empty text.
  QString read_line();

  // Blanks skipped; a quoted item runs to the next quote and the rest of the
  // line up to its next comma is dropped; otherwise up to the next comma or
  // line end, which is consumed. Past the end: an empty text.
  QString read_text_item();

  // The same item rules; an optional sign and digits, blanks after them. An
  // item that is not a number, or a read past the end, gives 0; `ok` says
  // whether a number was there.
  qint32 read_number_item(bool* ok = nullptr);

  // Every line from here to the end; a last line without line end counts.
  QStringList read_all_lines();

 private:
  bool at_line_end() const;
  void consume_line_end();

  QString text_;
  QString refusal_;
  qsizetype pos_ = 0;
  bool exists_ = false;
  bool binary_ = false;
};

// A byte below 32 other than tab, CR and LF, or a NUL: a sign of a picture or
// other binary data where a text file belongs.
bool has_control_bytes(QByteArrayView bytes);
QString binary_file_what();

// Every line of a file; `exists` tells a missing file from an empty one.
QStringList read_lines(const QString& path, bool* exists = nullptr);

// The lines of the persona's text file `file` under `root`. A missing or
// refused file reads as no lines; a binary one keeps only its lines without
// control characters. Each is reported naming the file. The derived bases
// are read under the directory lock held shared, so the two an analysis
// replaces together are read both old or both new.
QStringList read_text_lines(const QString& root, const QString& file, Problems* problems);

class LineWriter {
 public:
  // The text unchanged, then CR LF; a line break inside it would start a
  // second line, so it is written as a blank.
  void text(const QString& item);
  // A blank or minus sign, the digits, one blank, then CR LF.
  void number(qint32 value);

  const QByteArray& bytes() const { return bytes_; }
  // Some character had no Windows-1251 form and was written as "?".
  bool lossy() const { return lossy_; }

 private:
  QByteArray bytes_;
  bool lossy_ = false;
};

// The text a whole number takes in a file, without the line end: " 17 ", "-3 ".
QString number_item_text(qint32 value);

// Replaces root/file with the writer's lines (see replace_files). Its
// failure is reported as `said`, naming the file; a link it turned into a
// file and characters written as "?" are reported too.
bool save_lines(const QString& root, const QString& file, const LineWriter& lines, Problems* problems, Said said);

// Reports what a write did that the person must know: its failure (as
// `said`) and the links it replaced by files. True when it succeeded.
bool report_write(const WriteResult& result, const QString& root, Problems* problems, Said said);

}  // namespace talven
