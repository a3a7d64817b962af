#pragma once
// Every file of the system is Windows-1251 text of CR LF lines. Each write puts
// exactly one item on a line; reads take whole lines or items that end at a
// comma or the line end, and both kinds of read may be mixed on one file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/problems.h"

namespace talven {

class LineReader {
 public:
  LineReader() = default;
  explicit LineReader(QString text) : text_(std::move(text)), exists_(true) {}

  // Reads the whole file at once. A missing or unreadable file gives a reader
  // that is at end at once and says !exists().
  static LineReader open(const QString& path);

  bool exists() const { return exists_; }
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

// The lines of the persona's text file `file` under `root`. A missing file
// reads as no lines; a binary one keeps only its lines without control
// characters. Either is reported naming the file.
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

// Open for writing: creates the file or empties it.
bool write_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Open for appending: creates the file if missing.
bool append_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Replaces a file through its work file (base0.tv3 -> base0.tmp): the new
// content is written and flushed to disk, then renamed over the old file in
// one step, so a crash at any moment leaves the old or the new file whole.
// The writer holds an exclusive lock on the work file from opening it to the
// rename, so two programs replacing one file never write one work file at
// once; one that cannot get the lock within kLockWaitMs fails and writes nothing.
bool replace_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);
QString work_file_for(const QString& path);

// Renames `from` over `to` in one step, replacing it; flushes the directory.
bool rename_over(const QString& from, const QString& to, QString* error = nullptr);

// How long a writer waits for a lock another program holds. A write holds it
// for milliseconds and a killed program drops it, so only a stopped one can
// make a writer wait this long.
inline constexpr int kLockWaitMs = 10000;

// Held over a read-modify-write of a file (read it, change it, replace it):
// a second program editing a file of the same directory waits for this edit
// to end instead of replacing the file with what it read before. Locks the
// file's directory; where locks are not supported it holds nothing and says held().
class EditLock {
 public:
  explicit EditLock(const QString& file_path);
  ~EditLock();
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;

  // False when another program kept the lock past kLockWaitMs: the edit must not go on.
  bool held() const { return held_; }
  static QString busy_text();

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace talven
