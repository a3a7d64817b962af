/*
 * Looks up and edits the records of the training base, a text file in which a record is one line:
 * a phrase key, a bar and the phrase's replies. An edit checks its texts first, then takes the
 * lock, gets the lines as they are now from lines(), builds the new contents of the whole file and
 * hands them to store(), which replaces the file and informs the undo. Lookups take no lock.
 * Failures go to `problems`, and the return value says only whether the base is now as asked.
 */
#include "training/training_base.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/text.h"
#include "training/base_lines.h"
#include "training/lesson_undo.h"
#include "training/phrase_record.h"

namespace talven {
namespace {

// Each edit reads, changes and replaces the base under this lock, so an edit
// another program makes at the same time is not overwritten with an old copy.
bool lock_base(const EditLock& lock, Problems* problems) {
  // EditLock makes the attempt when it is constructed; this only reports the outcome. The lock
  // stays a local of the caller, so it is held across the read and the write until the caller
  // returns.
  if (!lock.held()) report(problems, unwritable_file_message(paths::base(0), EditLock::busy_text()), Said::EveryTime);
  return lock.held();
}

QString base_path(const QString& root) { return paths::in(root, paths::base(0)); }

// The key's bytes; nullopt for a key no line can hold (too short, a "|", a
// character without a Windows-1251 form).
std::optional<QByteArray> key_bytes(const QString& key) {
  if (key.size() < 4 || key.contains(QLatin1Char('|'))) return std::nullopt;
  bool lossy = false;
  // The search compares bytes, so no line has to be decoded for it. A character replaced during
  // encoding could make the key equal to another one, so a lossy key is refused.
  QByteArray bytes = encode_cp1251(key, &lossy);
  if (lossy) return std::nullopt;
  return bytes;
}

// The text before the line's first "|" equals the key; keys hold no "|" and
// have at least four characters, so a bar before position 5 never matches.
bool has_key(QByteArrayView line, QByteArrayView key) {
  // For the key "abcd" the line "abcd|..." matches, while "abcde|..." does not: its byte 4 is "e".
  // The size test comes first and keeps the index inside the line.
  return line.size() > key.size() && line[key.size()] == '|' && line.startsWith(key);
}

// Gives the first matching line, or -1 when there is none or when no line can hold the key. If two
// records share a key, lookups and the edits of a single record reach only the earlier one.
qsizetype find_record(const TextCopy& lines, const QString& key) {
  const std::optional<QByteArray> k = key_bytes(key);
  if (!k) return -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (has_key(lines.bytes(i), *k)) return i;
  }
  return -1;
}

// The items of the record at line `at`, whose key has `key_size` characters.
QStringList items_at(const TextCopy& lines, qsizetype at, qsizetype key_size) {
  return PhraseRecord{QString(), lines.line(at).mid(key_size + 2)}.items();
}

}  // namespace

// Stops at the first character that cannot be stored, going from the left. An empty text passes,
// so callers that need some text test for that themselves.
QString unstorable_reason(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'|')
      return QStringLiteral("Символ «|» нельзя использовать во фразах и ответах: он разделяет ответы в базе.");
    if (c == u'\r' || c == u'\n') return QStringLiteral("Фраза или ответ не может содержать перевод строки.");
    if (cp1251_code(c) < 0) {
      // A character outside the basic plane takes two QChars, and half a pair cannot be shown, so
      // both halves go into the message. The size test covers a lone surrogate at the end of the
      // text.
      const QString shown = c.isSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : QString(c);
      // Escaped: a right-to-left override shown as it is would turn the message around.
      return QStringLiteral("Символ «%1» нельзя сохранить в базе (его нет в кодировке Windows-1251).")
          .arg(shown_text(shown));
    }
  }
  return {};
}

namespace {

// The length is tested first, so a key that is too short gets one message, about its length, even
// if it also holds a forbidden character.
bool valid_key(const QString& key, Problems* problems) {
  if (key.size() < 4) {
    report(problems, QStringLiteral("Ключ фразы «%1» слишком короткий.").arg(key), Said::EveryTime);
    return false;
  }
  const QString why = unstorable_reason(key);
  if (!why.isEmpty()) report(problems, why, Said::EveryTime);
  return why.isEmpty();
}

// The first bad item ends the check, so one edit gives one message however many items are bad.
bool valid_items(const QStringList& items, Problems* problems) {
  for (const QString& item : items) {
    const QString why = unstorable_reason(item);
    if (!why.isEmpty()) {
      report(problems, why, Said::EveryTime);
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<QString> clean_typed_text(const QString& typed, QString* why) {
  // typed_line has already turned line breaks into blanks, so what is still refused here is a bar
  // or a character without a Windows-1251 form. `why` may be null.
  const QString text = typed_line(typed);
  const QString reason = unstorable_reason(text);
  if (!reason.isEmpty()) {
    if (why) *why = reason;
    return std::nullopt;
  }
  return text;
}

QString stored_text(const QString& text) {
  const QString trimmed = trim_blanks(text);
  return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

void ensure_training_base(const QString& root, Problems* problems) {
  QByteArray ignored;
  // A base that exists is left alone without locking. Otherwise the read is made for the file it
  // creates, and the bytes themselves are not used.
  if (QFile::exists(base_path(root))) return;
  const EditLock lock(base_path(root));
  if (lock_base(lock, problems)) read_training_bytes(root, &ignored, problems);
}

std::optional<QStringList> find_replies(const QString& root, const QString& key, Problems* problems) {
  return TrainingBase(root).find_replies(key, problems);
}

AddReplyResult add_reply(const QString& root, const QString& key, const QString& item, Problems* problems,
                         LessonUndo* undo) {
  return TrainingBase(root).add_reply(key, item, problems, undo);
}

bool replace_replies(const QString& root, const QString& key, const QStringList& items, Problems* problems,
                     LessonUndo* undo) {
  return TrainingBase(root).replace_replies(key, items, problems, undo);
}

bool remove_record(const QString& root, const QString& key, Problems* problems, LessonUndo* undo) {
  return TrainingBase(root).remove_record(key, problems, undo);
}

bool remove_reply(const QString& root, const QString& key, const QString& item, Problems* problems, LessonUndo* undo) {
  return TrainingBase(root).remove_reply(key, item, problems, undo);
}

qsizetype count_training_lines(const QString& root) {
  QByteArray bytes;
  // A base that is missing or cannot be read counts as 0 lines, without a message.
  if (read_file(paths::in(root, paths::base(0)), &bytes) != ReadStatus::Read) return 0;
  return count_lines(bytes);
}

qint64 TrainingBase::file_size() const { return QFileInfo(base_path(root_)).size(); }

std::shared_ptr<const TextCopy> TrainingBase::lines(Problems* problems) {
  // Taken before the read: a change during the read shows as a new version next time.
  const FileVersion now = FileVersion::of(base_path(root_));
  // Edits do not set version_ themselves: the replaced file shows a new version, and the next call
  // reads it back. Callers hold a shared_ptr, so the copy they work on outlives its replacement
  // here.
  if (copy_ && now == version_) return copy_;
  QByteArray bytes;
  if (!read_training_bytes(root_, &bytes, problems)) {
    // With the old copy dropped, the next call reads again even if the file's version has not
    // changed.
    copy_.reset();
    return nullptr;
  }
  // When the version is new but the bytes are the same, the present copy is kept. The comparison
  // has to come before the move, which empties `bytes`.
  if (!copy_ || copy_->data() != bytes) copy_ = std::make_shared<const TextCopy>(std::move(bytes), false);
  version_ = now;
  return copy_;
}

bool TrainingBase::store(const TextCopy& lines, const QByteArray& bytes, Problems* problems, LessonUndo* undo) {
  // The undo gets the old bytes before the file is touched and the outcome afterwards, on failure
  // too, so it can tell a change that took place from one that did not.
  if (undo) undo->before_change(lines.data(), problems);
  const bool replaced = report_write(replace_file(base_path(root_), bytes), root_, problems, Said::EveryTime);
  if (undo) undo->after_change(bytes, replaced);
  return replaced;
}

// Every line as it was, `changed` as `line` (removed when `line` is null;
// appended when `changed` is the line count), each followed by CR LF.
bool TrainingBase::store_line(const TextCopy& lines, qsizetype changed, const QString& line, Problems* problems,
                              LessonUndo* undo) {
  LineWriter changed_line;
  // Null and empty differ here: a null line leaves the writer empty, so not even a line end is
  // written in its place.
  if (!line.isNull()) changed_line.text(line);
  QByteArray bytes;
  bytes.reserve(lines.data().size() + changed_line.bytes().size() + lines.size() + 2);
  for (qsizetype i = 0; i <= lines.size(); ++i) {
    if (i == changed) {
      bytes.append(changed_line.bytes());
    } else if (i < lines.size()) {
      bytes.append(lines.bytes(i));
      bytes.append("\r\n", 2);
    }
  }
  if (!store(lines, bytes, problems, undo)) return false;
  // Said only after a successful store, since it speaks of the file as written; a failed write has
  // its own message.
  if (changed_line.lossy()) report(problems, lossy_file_message(paths::base(0)));
  return true;
}

std::optional<QStringList> TrainingBase::find_replies(const QString& key, Problems* problems) {
  const std::shared_ptr<const TextCopy> base = lines(problems);
  // An unreadable base and an unknown key both give nullopt; only the first leaves a message in
  // `problems`.
  if (!base) return std::nullopt;
  const qsizetype at = find_record(*base, key);
  if (at < 0) return std::nullopt;
  return items_at(*base, at, key.size());
}

AddReplyResult TrainingBase::add_reply(const QString& key, const QString& item, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems) || !valid_items({item}, problems)) return AddReplyResult::Failed;
  // valid_items lets an empty item through, so it is stopped here, without a message.
  if (item.isEmpty()) return AddReplyResult::Failed;
  const EditLock lock(base_path(root_));
  if (!lock_base(lock, problems)) return AddReplyResult::Failed;
  const std::shared_ptr<const TextCopy> base = lines(problems);
  if (!base) return AddReplyResult::Failed;
  const qsizetype at = find_record(*base, key);
  QString line;
  if (at < 0) {
    line = build_line(key, {item});
  } else {
    QStringList items = items_at(*base, at, key.size());
    // The mood digit is part of the comparison: with "Да1" in the record, "Да1" is a duplicate,
    // but "Да2" is added in front of it.
    if (items.contains(item)) return AddReplyResult::Duplicate;
    items.prepend(item);
    line = build_line(key, items);
  }
  return store_line(*base, at < 0 ? base->size() : at, line, problems, undo) ? AddReplyResult::Added
                                                                             : AddReplyResult::Failed;
}

bool TrainingBase::replace_replies(const QString& key, const QStringList& items, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems) || !valid_items(items, problems)) return false;
  const EditLock lock(base_path(root_));
  if (!lock_base(lock, problems)) return false;
  const std::shared_ptr<const TextCopy> base = lines(problems);
  if (!base) return false;
  const qsizetype at = find_record(*base, key);
  // A missing record counts as success: nothing is written and the undo is not called.
  if (at < 0) return true;
  // QString() is null, which store_line takes as removal; an empty text that is not null would
  // leave a blank line behind.
  return store_line(*base, at, items.isEmpty() ? QString() : build_line(key, items), problems, undo);
}

bool TrainingBase::remove_record(const QString& key, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems)) return false;
  const EditLock lock(base_path(root_));
  if (!lock_base(lock, problems)) return false;
  const std::shared_ptr<const TextCopy> base = lines(problems);
  if (!base) return false;
  const std::optional<QByteArray> k = key_bytes(key);
  QByteArray bytes;
  bool removed = false;
  for (qsizetype i = 0; i < base->size(); ++i) {
    // The loop goes on after a match, so later records with the same key are removed as well.
    if (k && has_key(base->bytes(i), *k)) {
      removed = true;
      continue;
    }
    bytes.append(base->bytes(i));
    bytes.append("\r\n", 2);
  }
  // Without a match the file is not rewritten and the undo is not called.
  if (!removed) return true;
  return store(*base, bytes, problems, undo);
}

bool TrainingBase::remove_reply(const QString& key, const QString& item, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems)) return false;
  const EditLock lock(base_path(root_));
  if (!lock_base(lock, problems)) return false;
  const std::shared_ptr<const TextCopy> base = lines(problems);
  if (!base) return false;
  const qsizetype at = find_record(*base, key);
  if (at < 0) return true;
  // A line that split_record cannot take apart gives an empty list, so nothing is found in it and
  // it stays as it is.
  const std::optional<PhraseRecord> record = split_record(base->line(at));
  QStringList items = record ? record->items() : QStringList();
  // Takes out the first equal item only. From "A1", "B2", deleting "A1" writes the record back
  // with "B2"; deleting "B2" after that empties the list, and the record goes.
  if (!items.removeOne(item)) return true;
  return store_line(*base, at, items.isEmpty() ? QString() : build_line(key, items), problems, undo);
}

}  // namespace talven
