#pragma once
// The edits the training window makes to Person/base0.tv3. Each one takes
// the base as it is now and replaces it whole through its work file, passing
// every other line through unchanged. TrainingBase keeps the base's bytes in
// memory between edits while the file's version stays the same; the free
// functions read it for the one call.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "common/file_version.h"
#include "common/problems.h"
#include "common/text_copy.h"

namespace talven {

class LessonUndo;

// Every edit that changes the base keeps the base as it was in `undo`, when
// given, so that the lesson can be taken back (lesson_undo.h).

// Why `text` cannot go into a record as it is ("|", a line break, a character
// without a Windows-1251 form), or an empty text when it can.
QString unstorable_reason(const QString& text);

// A "|" has no escape in the format, so texts holding one are refused; a line
// break becomes one blank, and so does a control character or NUL (typed_line). Returns the text to store, or nullopt
// with `why`. Characters without a Windows-1251 form are refused as well: they could not be stored as typed. The caller
// still trims the text (see stored_text).
std::optional<QString> clean_typed_text(const QString& typed, QString* why);

// The text trimmed of leading and trailing blanks, or one blank if nothing is left.
QString stored_text(const QString& text);

// The missing base is created empty first.
void ensure_training_base(const QString& root, Problems* problems);

// The reply items of the record with this key, in file order; nullopt when no
// record has the key.
std::optional<QStringList> find_replies(const QString& root, const QString& key, Problems* problems);

enum class AddReplyResult { Added, Duplicate, Failed };
// Puts `item` (reply text + mood digit) in front of the record's old replies,
// or appends a new record; an equal item already there is a duplicate. Keys
// and items holding "|", a line break or a character without a Windows-1251
// form are refused (Failed, with a message).
AddReplyResult add_reply(const QString& root, const QString& key, const QString& item, Problems* problems,
                         LessonUndo* undo = nullptr);

// The first record with the key (the one find_replies gives) keeps its place
// with these items; with no items it is removed. No record: nothing changes.
bool replace_replies(const QString& root, const QString& key, const QStringList& items, Problems* problems,
                     LessonUndo* undo = nullptr);
// Removes every record with the key: the phrase is gone with all its replies.
bool remove_record(const QString& root, const QString& key, Problems* problems, LessonUndo* undo = nullptr);

// Takes `item` out of the record as the base holds it now, so replies another
// program added meanwhile stay; the record goes when no reply is left.
bool remove_reply(const QString& root, const QString& key, const QString& item, Problems* problems,
                  LessonUndo* undo = nullptr);

// Lines of the base, empty ones included (the character card's count).
qsizetype count_training_lines(const QString& root);

class TrainingBase {
 public:
  explicit TrainingBase(QString root) : root_(std::move(root)) {}

  // The base's size on disk now, 0 when it is missing.
  qint64 file_size() const;

  std::optional<QStringList> find_replies(const QString& key, Problems* problems);
  AddReplyResult add_reply(const QString& key, const QString& item, Problems* problems, LessonUndo* undo = nullptr);
  bool replace_replies(const QString& key, const QStringList& items, Problems* problems, LessonUndo* undo = nullptr);
  bool remove_record(const QString& key, Problems* problems, LessonUndo* undo = nullptr);
  bool remove_reply(const QString& key, const QString& item, Problems* problems, LessonUndo* undo = nullptr);

 private:
  // Every line, blank and damaged ones too; null when the base cannot be read (said).
  std::shared_ptr<const TextCopy> lines(Problems* problems);
  // Replaces the base with `bytes`, the change of `lines` as read under the lock.
  bool store(const TextCopy& lines, const QByteArray& bytes, Problems* problems, LessonUndo* undo);
  bool store_line(const TextCopy& lines, qsizetype changed, const QString& line, Problems* problems, LessonUndo* undo);

  QString root_;
  FileVersion version_;
  std::shared_ptr<const TextCopy> copy_;
};

}  // namespace talven
