/*
 * Cuts a record line at its first "|" and builds such lines again; split_record leaves the
 * validity test to view_record, so both accept the same lines.
 */
#include "training/phrase_record.h"

namespace talven {
namespace {

// -1 stands for no mood, because 0 is a digit a record can hold.
int digit_value(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1; }

}  // namespace

int PhraseRecord::phrase_mood() const { return phrase_key.size() > 2 ? digit_value(phrase_key.at(2)) : -1; }

QStringList PhraseRecord::items() const {
  // Splitting an empty string would give one empty item instead of none.
  if (replies.isEmpty()) return {};
  return replies.split(QLatin1Char('|'));
}

std::optional<PhraseRecordView> view_record(QStringView line) {
  const qsizetype bar = line.indexOf(u'|');
  // Three flag characters and at least one of phrase: "101Я||" has its bar at 4 and passes,
  // "101||" at 3 does not.
  if (bar < 4) return std::nullopt;
  return PhraseRecordView{line, bar};
}

std::optional<PhraseRecord> split_record(const QString& line) {
  const std::optional<PhraseRecordView> view = view_record(line);
  if (!view) return std::nullopt;
  return PhraseRecord{view->phrase_key().toString(), view->replies().toString()};
}

QString build_key(bool order_mandatory, bool self_use, int phrase_mood, const QString& phrase) {
  QString key;
  key.reserve(3 + phrase.size());
  key += QLatin1Char(order_mandatory ? '1' : '0');
  key += QLatin1Char(self_use ? '1' : '0');
  // The mood must stay one character, or the phrase would no longer start at index 3: 12 is
  // written as 9.
  key += QChar(u'0' + qBound(0, phrase_mood, 9));
  key += phrase;
  return key;
}

QString build_line(const QString& key, const QStringList& items) {
  return key + QStringLiteral("||") + items.join(QLatin1Char('|'));
}

QString reply_text(const QString& item) { return item.isEmpty() ? QString() : item.chopped(1); }

int reply_mood(const QString& item) { return item.isEmpty() ? -1 : digit_value(item.back()); }

}  // namespace talven
