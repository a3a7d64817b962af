/*
 * Checks the conversion between a line of the training base and its parts. A line is three flag
 * characters and the phrase, which together form the key, then "||", then replies parted by "|",
 * each ending in its mood digit. Tables feed split_record with lines it must accept and lines it
 * must refuse. Another test builds a key and a line and splits the result again, so that both
 * directions have to agree on the layout.
 */
#include <QTest>

#include "training/phrase_record.h"

using namespace talven;

class PhraseRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void splits_a_line_data();
  void splits_a_line();
  void refuses_a_bar_before_position_five_data();
  void refuses_a_bar_before_position_five();
  void builds_what_it_splits();
  void reply_items();
};

void PhraseRecordTest::splits_a_line_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("two replies") << QStringLiteral("101Как дела?||Нормально, а у тебя?1|Хорошо2")
                               << QStringLiteral("101Как дела?")
                               << QStringList{QStringLiteral("Нормально, а у тебя?1"), QStringLiteral("Хорошо2")};
  // The shortest key allowed: three flags and one character put the first bar at position 5.
  QTest::newRow("one-character phrase") << QStringLiteral("016?||Что?6") << QStringLiteral("016?")
                                        << QStringList{QStringLiteral("Что?6")};
  // Nothing after the bars means an empty list, not a list holding one empty reply.
  QTest::newRow("no replies") << QStringLiteral("101привет||") << QStringLiteral("101привет") << QStringList{};
  // Only the first "||" ends the key. A later one is two separators with an empty item between
  // them, which keeps its place in the list.
  QTest::newRow("empty item kept") << QStringLiteral("101привет||а1||б2") << QStringLiteral("101привет")
                                   << QStringList{QStringLiteral("а1"), QString(), QStringLiteral("б2")};
}

void PhraseRecordTest::splits_a_line() {
  QFETCH(QString, line);
  QFETCH(QString, key);
  QFETCH(QStringList, items);
  const std::optional<PhraseRecord> record = split_record(line);
  // Must come before the record is read: QVERIFY leaves the test on failure, so an empty optional
  // is not dereferenced.
  QVERIFY(record.has_value());
  QCOMPARE(record->phrase_key, key);
  QCOMPARE(record->items(), items);
}

// Positions count from 1. A bar at 4 leaves no phrase after the flags, and a bar at 2 spoils the
// line even though a proper "||" follows later.
void PhraseRecordTest::refuses_a_bar_before_position_five_data() {
  QTest::addColumn<QString>("line");
  QTest::newRow("bar at 4") << QStringLiteral("101||Хорошо2");
  QTest::newRow("bar at 2") << QStringLiteral("1|1привет||а1");
  QTest::newRow("no bar") << QStringLiteral("101привет");
  QTest::newRow("blank") << QString();
}

void PhraseRecordTest::refuses_a_bar_before_position_five() {
  QFETCH(QString, line);
  QVERIFY(!split_record(line).has_value());
}

void PhraseRecordTest::builds_what_it_splits() {
  const QString key = build_key(true, false, 1, QStringLiteral("Как дела?"));
  QCOMPARE(key, QStringLiteral("101Как дела?"));
  // The arguments appear in the key in their own order: false, true, 6 become 0, 1, 6.
  QCOMPARE(build_key(false, true, 6, QStringLiteral("кто такой ты?")), QStringLiteral("016кто такой ты?"));
  const QString line = build_line(key, {QStringLiteral("Нормально, а у тебя?1"), QStringLiteral("Хорошо2")});
  QCOMPARE(line, QStringLiteral("101Как дела?||Нормально, а у тебя?1|Хорошо2"));
  // The key runs to position 12, the replies start at position 15.
  const PhraseRecord record = *split_record(line);
  // Three flags and the nine characters of "Как дела?" make 12. The two bars take 13 and 14, and
  // indexOf counts from 0, hence the added 1 below.
  QCOMPARE(record.phrase_key.size(), 12);
  QCOMPARE(line.indexOf(record.replies) + 1, 15);
  QCOMPARE(record.order_flag(), QChar(u'1'));
  QCOMPARE(record.self_use_flag(), QChar(u'0'));
  QCOMPARE(record.phrase_mood(), 1);
  QCOMPARE(record.phrase(), QStringLiteral("Как дела?"));
}

// The last character is the mood and the rest is the text, even when that is a single space. An
// item without a final digit, or an empty one, gives -1.
void PhraseRecordTest::reply_items() {
  QCOMPARE(reply_text(QStringLiteral("Пока0")), QStringLiteral("Пока"));
  QCOMPARE(reply_mood(QStringLiteral("Пока0")), 0);
  QCOMPARE(reply_text(QStringLiteral(" 8")), QStringLiteral(" "));
  QCOMPARE(reply_mood(QStringLiteral(" 8")), 8);
  QCOMPARE(reply_mood(QStringLiteral("без цифры")), -1);
  QCOMPARE(reply_mood(QString()), -1);
}

QTEST_APPLESS_MAIN(PhraseRecordTest)
#include "tst_phrase_record.moc"
