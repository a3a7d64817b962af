#pragma once
// One line of the training base and of the derived bases:
//   101Как дела?||Нормально, а у тебя?1|Хорошо2
// order flag, self-use flag, phrase mood, phrase, "||", reply items joined by
// "|", each item a reply text followed by its mood digit (0 ends the talk).
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace talven {

// A record line seen in place: the parts are views into the line, so the
// phrase search walks thousands of records without copying one.
struct PhraseRecordView {
  QStringView line;
  qsizetype bar = 0;  // index of the first "|", where the key ends

  QStringView phrase_key() const { return line.first(bar); }
  QStringView phrase() const { return line.mid(3, bar - 3); }
  // Everything after the two characters that follow the key.
  QStringView replies() const { return bar + 2 <= line.size() ? line.mid(bar + 2) : QStringView(); }
};

// A line whose first "|" comes before position 5 has no valid key: nullopt.
std::optional<PhraseRecordView> view_record(QStringView line);

struct PhraseRecord {
  QString phrase_key;  // flags, mood and phrase: the text before the first "|"
  QString replies;     // everything after the two characters that follow the key

  QChar order_flag() const { return phrase_key.size() > 0 ? phrase_key.at(0) : QChar(); }
  QChar self_use_flag() const { return phrase_key.size() > 1 ? phrase_key.at(1) : QChar(); }
  int phrase_mood() const;
  QString phrase() const { return phrase_key.mid(3); }
  // The pieces of the replies part between the "|" characters.
  QStringList items() const;
};

// The same test as view_record, with the parts copied out.
std::optional<PhraseRecord> split_record(const QString& line);

QString build_key(bool order_mandatory, bool self_use, int phrase_mood, const QString& phrase);
QString build_line(const QString& key, const QStringList& items);

// All but the last character, and the value of the last one.
QString reply_text(const QString& item);
int reply_mood(const QString& item);

}  // namespace talven
