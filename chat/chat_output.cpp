/*
 * Turns a Reaction into what the program prints: a line of text, a bracketed note on how the
 * answer was found, or one compact JSON object. Both forms set a refused line apart first, since
 * it carries a refusal and no answer. The text form then takes the first case that fits, while the
 * JSON form writes its fields side by side and leaves out the empty parts of the account. No
 * function here changes shared state, so they can be called in any order.
 */
#include "chat/chat_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/mood.h"
#include "common/paths.h"

namespace talven {
namespace {

using Source = AnswerAccount::Source;

QString speaker(int mood, bool emoji) {
  return emoji ? QStringLiteral("TALVEN %1: ").arg(mood_emoji(mood))
               : QStringLiteral("TALVEN (%1): ").arg(mood_word(mood));
}

QString source_name(Source source) {
  switch (source) {
    case Source::Unknown: return QStringLiteral("unknown");
    case Source::Listened: return QStringLiteral("listened");
    case Source::Taught: return QStringLiteral("taught");
    case Source::Stock: return QStringLiteral("stock");
    case Source::Topic: return QStringLiteral("topic");
    case Source::Silent: return QStringLiteral("silent");
    case Source::Opening: return QStringLiteral("opening");
    case Source::Idle: return QStringLiteral("idle");
    case Source::Farewell: return QStringLiteral("farewell");
  }
  return {};
}

QString kind_name(ReactionKind kind) {
  switch (kind) {
    case ReactionKind::Turn: return QStringLiteral("turn");
    case ReactionKind::Refused: return QStringLiteral("refused");
    case ReactionKind::Opening: return QStringLiteral("opening");
    case ReactionKind::Idle: return QStringLiteral("idle");
  }
  return {};
}

}  // namespace

// Mood 0 is settled here and never reaches mood_caption; any other number gets its caption in
// lower case.
QString mood_word(int mood) { return mood == 0 ? QStringLiteral("прощание") : mood_caption(mood).toLower(); }

QString mood_emoji(int mood) {
  // The mood itself is the index, with 0 for the farewell. The table has nine entries, so
  // kMoodCount must not exceed 8 unless it grows too.
  static const char* const emoji[] = {"👋", "🙂", "😊", "😆", "😠", "😏", "😮", "😜", "😢"};
  return mood >= 0 && mood <= kMoodCount ? QString::fromUtf8(emoji[mood]) : QString();
}

QString face_words(int mood) { return is_mood(mood) ? mood_in_words(mood) : QStringLiteral("*молчит*"); }

QString reaction_text(const Reaction& r, bool emoji) {
  if (r.kind == ReactionKind::Refused) return r.refusal;
  if (!r.answered) return QStringLiteral("TALVEN: *слушает*");
  // Tested before the plain words below, because a parting remark also gets stage words: "Пока"
  // becomes "Пока *уходит*". Without words, the stage words of mood 0 stand alone.
  if (r.ended) {
    const QString words = r.words.isEmpty() ? mood_in_words(0) : r.words + QStringLiteral(" *уходит*");
    return speaker(r.mood, emoji) + words;
  }
  if (!r.words.isEmpty()) return speaker(r.mood, emoji) + r.words;
  if (r.face_only) return speaker(r.mood, emoji) + face_words(r.mood);
  return QStringLiteral("TALVEN: *молчит*");
}

QString account_text(const Reaction& r) { return r.kind == ReactionKind::Refused ? QString() : r.how.text; }

QString explain_line(const Reaction& r) {
  const QString text = account_text(r);
  return text.isEmpty() ? QString() : QStringLiteral("  [откуда: %1]").arg(text);
}

QByteArray json_line(const Reaction& r) {
  QJsonObject object;
  object.insert(QStringLiteral("kind"), kind_name(r.kind));
  if (r.kind == ReactionKind::Turn || r.kind == ReactionKind::Refused) object.insert(QStringLiteral("entry"), r.entry);
  if (r.kind == ReactionKind::Refused) {
    object.insert(QStringLiteral("message"), r.refusal);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
  }
  // Without words, a face or an end there is no mood to show, so both mood fields become null and
  // a left-over number is not taken for one. shows_mood in check_file.cpp applies the same
  // condition; change them together.
  const bool shows = !r.words.isEmpty() || r.face_only || r.ended;
  object.insert(QStringLiteral("answered"), r.answered);
  // A default QJsonValue is null, so the key is present even when there are no words.
  object.insert(QStringLiteral("answer"), r.words.isEmpty() ? QJsonValue() : QJsonValue(r.words));
  object.insert(QStringLiteral("face_only"), r.face_only);
  object.insert(QStringLiteral("mood"), shows ? QJsonValue(r.mood) : QJsonValue());
  object.insert(QStringLiteral("mood_word"), shows ? QJsonValue(mood_word(r.mood)) : QJsonValue());
  object.insert(QStringLiteral("ended"), r.ended);
  QJsonObject how;
  how.insert(QStringLiteral("source"), source_name(r.how.source));
  if (!r.how.phrases.isEmpty()) how.insert(QStringLiteral("phrases"), QJsonArray::fromStringList(r.how.phrases));
  if (!r.how.reply.isEmpty()) how.insert(QStringLiteral("reply"), r.how.reply);
  if (r.how.decorated) how.insert(QStringLiteral("decorated"), true);
  // An item number is written only for a taught answer, and only when it is above 0.
  if (r.how.source == Source::Taught && r.chosen_item > 0) how.insert(QStringLiteral("item"), r.chosen_item);
  if (r.how.pass > 0) how.insert(QStringLiteral("pass"), r.how.pass);
  if (!r.how.readings.isEmpty()) how.insert(QStringLiteral("readings"), QJsonArray::fromStringList(r.how.readings));
  const QString text = account_text(r);
  if (!text.isEmpty()) how.insert(QStringLiteral("text"), text);
  object.insert(QStringLiteral("how"), how);
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

}  // namespace talven
