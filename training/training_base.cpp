#include "training/training_base.h"

#include <QByteArray>
#include <QFile>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/text.h"
#include "training/base_lines.h"
#include "training/lesson_undo.h"
#include "training/phrase_record.h"

namespace talven {
namespace {

bool load_lines(const QString& root, QStringList* lines, Problems* problems, QByteArray* read = nullptr) {
  QByteArray own;
  QByteArray& bytes = read ? *read : own;
  if (!read_training_bytes(root, &bytes, problems)) return false;
  const QString text = decode_cp1251(bytes);
  lines->clear();
  // Every byte decodes to one character, so byte positions are text positions.
  for (const QByteArrayView line : split_lines(bytes)) {
    lines->append(text.mid(line.data() - bytes.constData(), line.size()));
  }
  return true;
}

// Each edit reads, changes and replaces the base under this lock, so an edit
// another program makes at the same time is not overwritten with an old copy.
bool lock_base(const EditLock& lock, Problems* problems) {
  if (!lock.held()) report(problems, unwritable_file_message(paths::base(0), EditLock::busy_text()), Said::EveryTime);
  return lock.held();
}

QString base_path(const QString& root) { return paths::in(root, paths::base(0)); }

// `before` is the base as read under the same lock, for the lesson to undo.
bool store_lines(const QString& root, const QStringList& lines, Problems* problems, const QByteArray& before,
                 LessonUndo* undo) {
  LineWriter writer;
  for (const QString& line : lines) writer.text(line);
  if (undo) undo->before_change(before, problems);
  const bool replaced = save_lines(root, paths::base(0), writer, problems, Said::EveryTime);
  if (undo) undo->after_change(writer.bytes(), replaced);
  return replaced;
}

// The text before the line's first "|" equals `key`; keys hold no "|" and
// have at least four characters, so a bar before position 5 never matches.
bool has_key(const QString& line, const QString& key) {
  return line.size() > key.size() && line.at(key.size()) == u'|' && line.startsWith(key);
}

qsizetype find_record(const QStringList& lines, const QString& key) {
  if (key.size() < 4 || key.contains(QLatin1Char('|'))) return -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (has_key(lines.at(i), key)) return i;
  }
  return -1;
}

}  // namespace

QString unstorable_reason(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == u'|')
      return QStringLiteral("Символ «|» нельзя использовать во фразах и ответах: он разделяет ответы в базе.");
    if (c == u'\r' || c == u'\n') return QStringLiteral("Фраза или ответ не может содержать перевод строки.");
    if (cp1251_code(c) < 0) {
      const QString shown = c.isSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : QString(c);
      // Escaped: a right-to-left override shown as it is would turn the message around.
      return QStringLiteral("Символ «%1» нельзя сохранить в базе (его нет в кодировке Windows-1251).")
          .arg(shown_text(shown));
    }
  }
  return {};
}

namespace {

bool valid_key(const QString& key, Problems* problems) {
  if (key.size() < 4) {
    report(problems, QStringLiteral("Ключ фразы «%1» слишком короткий.").arg(key), Said::EveryTime);
    return false;
  }
  const QString why = unstorable_reason(key);
  if (!why.isEmpty()) report(problems, why, Said::EveryTime);
  return why.isEmpty();
}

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
  if (QFile::exists(base_path(root))) return;
  const EditLock lock(base_path(root));
  if (lock_base(lock, problems)) read_training_bytes(root, &ignored, problems);
}

std::optional<QStringList> find_replies(const QString& root, const QString& key, Problems* problems) {
  QStringList lines;
  if (!load_lines(root, &lines, problems)) return std::nullopt;
  const qsizetype at = find_record(lines, key);
  if (at < 0) return std::nullopt;
  return PhraseRecord{key, lines.at(at).mid(key.size() + 2)}.items();
}

AddReplyResult add_reply(const QString& root, const QString& key, const QString& item, Problems* problems,
                         LessonUndo* undo) {
  if (!valid_key(key, problems) || !valid_items({item}, problems)) return AddReplyResult::Failed;
  if (item.isEmpty()) return AddReplyResult::Failed;
  const EditLock lock(base_path(root));
  QStringList lines;
  QByteArray before;
  if (!lock_base(lock, problems) || !load_lines(root, &lines, problems, &before)) return AddReplyResult::Failed;
  const qsizetype at = find_record(lines, key);
  if (at < 0) {
    lines.append(build_line(key, {item}));
  } else {
    QStringList items = PhraseRecord{key, lines.at(at).mid(key.size() + 2)}.items();
    if (items.contains(item)) return AddReplyResult::Duplicate;
    items.prepend(item);
    lines[at] = build_line(key, items);
  }
  return store_lines(root, lines, problems, before, undo) ? AddReplyResult::Added : AddReplyResult::Failed;
}

bool replace_replies(const QString& root, const QString& key, const QStringList& items, Problems* problems,
                     LessonUndo* undo) {
  if (!valid_key(key, problems) || !valid_items(items, problems)) return false;
  const EditLock lock(base_path(root));
  QStringList lines;
  QByteArray before;
  if (!lock_base(lock, problems) || !load_lines(root, &lines, problems, &before)) return false;
  const qsizetype at = find_record(lines, key);
  if (at < 0) return true;
  if (items.isEmpty()) {
    lines.removeAt(at);
  } else {
    lines[at] = build_line(key, items);
  }
  return store_lines(root, lines, problems, before, undo);
}

bool remove_record(const QString& root, const QString& key, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems)) return false;
  const EditLock lock(base_path(root));
  QStringList lines;
  QByteArray before;
  if (!lock_base(lock, problems) || !load_lines(root, &lines, problems, &before)) return false;
  if (lines.removeIf([&key](const QString& line) { return has_key(line, key); }) == 0) return true;
  return store_lines(root, lines, problems, before, undo);
}

bool remove_reply(const QString& root, const QString& key, const QString& item, Problems* problems, LessonUndo* undo) {
  if (!valid_key(key, problems)) return false;
  const EditLock lock(base_path(root));
  QStringList lines;
  QByteArray before;
  if (!lock_base(lock, problems) || !load_lines(root, &lines, problems, &before)) return false;
  const qsizetype at = find_record(lines, key);
  if (at < 0) return true;
  const std::optional<PhraseRecord> record = split_record(lines.at(at));
  QStringList items = record ? record->items() : QStringList();
  if (!items.removeOne(item)) return true;
  if (items.isEmpty())
    lines.removeAt(at);
  else
    lines[at] = build_line(key, items);
  return store_lines(root, lines, problems, before, undo);
}

qsizetype count_training_lines(const QString& root) {
  QByteArray bytes;
  if (read_file(paths::in(root, paths::base(0)), &bytes) != ReadStatus::Read) return 0;
  return count_lines(bytes);
}

}  // namespace talven
