/*
 * Checks the functions that read and edit the training base, a Windows-1251 text file with one
 * record per line: a key, two bars, then replies parted by single bars. Each test builds its own
 * temporary persona, fills the base, calls the functions with that persona's root and compares the
 * file afterwards, by bytes where encoding and line ends matter and by lines elsewhere. No test
 * depends on what another leaves behind, so they can run alone or in another order. Failures come
 * back both as a return value and as messages collected in a Problems object, which a caller may
 * replace with a null pointer.
 */
#include <QDir>
#include <QTest>

#include "common/cp1251.h"
#include "common/paths.h"
#include "support/temp_persona.h"
#include "training/training_base.h"

using namespace talven;
using talven::testing::cp1251_lines;
using talven::testing::TempPersona;

namespace {

// The file that all the edits under test go to; they take only the persona's root and find this
// path themselves.
const QString kBase = paths::base(0);

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. Renaming one of such a pair without the other breaks
// the link.
class TrainingBaseTest : public QObject {
  Q_OBJECT

 private slots:
  void teaches_the_worked_example();
  void drops_a_duplicate_reply();
  void passes_other_lines_through();
  void finds_records_by_whole_key_data();
  void finds_records_by_whole_key();
  void deletes_data();
  void deletes();
  void remove_reply_keeps_what_another_program_added();
  void remove_record_takes_every_copy_of_the_key();
  void has_no_cap_on_replies();
  void creates_a_missing_base();
  void cleans_typed_text_data();
  void cleans_typed_text();
  void refusal_shows_a_direction_override_escaped();
  void refuses_what_the_format_cannot_hold();
  void keeps_an_unreadable_base();
  void keeps_the_old_base_when_the_write_fails();
  void counts_lines();
};

// A new reply goes in front of the older ones, and its last character is its mood. Starting from
// an empty file, the first call has to make the record and the second has to extend it.
void TrainingBaseTest::teaches_the_worked_example() {
  TempPersona persona;
  persona.write_bytes(kBase, {});
  const QString key = QStringLiteral("101Как дела?");
  QCOMPARE(add_reply(persona.root(), key, QStringLiteral("Хорошо2"), nullptr), AddReplyResult::Added);
  QCOMPARE(persona.bytes(kBase), cp1251_lines({QStringLiteral("101Как дела?||Хорошо2")}));
  QCOMPARE(add_reply(persona.root(), key, QStringLiteral("Нормально, а у тебя?1"), nullptr), AddReplyResult::Added);
  QCOMPARE(persona.bytes(kBase), cp1251_lines({QStringLiteral("101Как дела?||Нормально, а у тебя?1|Хорошо2")}));
  QCOMPARE(find_replies(persona.root(), key, nullptr),
           QStringList({QStringLiteral("Нормально, а у тебя?1"), QStringLiteral("Хорошо2")}));
  // A finished edit must not leave its work file behind.
  QVERIFY(!persona.exists(paths::kTrainingWork));
}

void TrainingBaseTest::drops_a_duplicate_reply() {
  TempPersona persona;
  persona.write_lines(kBase, {QStringLiteral("101привет||Привет1")});
  const QByteArray before = persona.bytes(kBase);
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101привет"), QStringLiteral("Привет1"), nullptr),
           AddReplyResult::Duplicate);
  // Bytes are compared so that even a rewrite that only changed line ends would show up.
  QCOMPARE(persona.bytes(kBase), before);
  // The same text in another mood is a new reply.
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101привет"), QStringLiteral("Привет2"), nullptr),
           AddReplyResult::Added);
  QCOMPARE(persona.lines(kBase), QStringList{QStringLiteral("101привет||Привет2|Привет1")});
}

// An edit may touch only its own record. Lines that are no valid record have to keep their place
// and text, because the base can be edited by hand.
void TrainingBaseTest::passes_other_lines_through() {
  TempPersona persona;
  // Blank and malformed lines, and CR-only and LF-only line ends.
  persona.write_bytes(kBase, cp1251_lines({QStringLiteral("101а||б1"), QString(), QStringLiteral("ab"),
                                           QStringLiteral("101||x1"), QStringLiteral("без черты")}) +
                                 encode_cp1251(QStringLiteral("101п||в2\r101вв||а1\n  \r\n111последняя||a1")));
  // No record has this key, though 101п is a prefix of it, so a new record is added at the end.
  // The last line written above has no line end, and the new record must still start on a line of
  // its own.
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101пв"), QStringLiteral("новый3"), nullptr),
           AddReplyResult::Added);
  QCOMPARE(persona.lines(kBase),
           QStringList({QStringLiteral("101а||б1"), QString(), QStringLiteral("ab"), QStringLiteral("101||x1"),
                        QStringLiteral("без черты"), QStringLiteral("101п||в2"), QStringLiteral("101вв||а1"),
                        QStringLiteral("  "), QStringLiteral("111последняя||a1"), QStringLiteral("101пв||новый3")}));
}

void TrainingBaseTest::finds_records_by_whole_key_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QStringList>("expected");  // empty: no record
  // The shortest key that can match: three leading characters and a phrase of one, which puts the
  // first bar at position 5.
  QTest::newRow("one-character phrase") << QStringLiteral("101?") << QStringList{QStringLiteral("Что?6")};
  QTest::newRow("prefix of a longer phrase") << QStringLiteral("101привет") << QStringList{QStringLiteral("а1")};
  QTest::newRow("the longer phrase") << QStringLiteral("101привет как дела") << QStringList{QStringLiteral("б2")};
  QTest::newRow("other order flag") << QStringLiteral("001привет") << QStringList{QStringLiteral("в3")};
  QTest::newRow("other mood") << QStringLiteral("102привет") << QStringList{};
  QTest::newRow("part of a phrase") << QStringLiteral("101прив") << QStringList{};
  QTest::newRow("bar at position 4") << QStringLiteral("101") << QStringList{};
}

void TrainingBaseTest::finds_records_by_whole_key() {
  QFETCH(QString, key);
  QFETCH(QStringList, expected);
  TempPersona persona;
  // The longer phrase stands before the one that is its prefix. A search that compared only the
  // start of the line would return б2 for 101привет instead of а1.
  persona.write_lines(
      kBase, {QStringLiteral("101||x1"), QStringLiteral("101привет как дела||б2"), QStringLiteral("101?||Что?6"),
              QStringLiteral("101привет||а1"), QStringLiteral("001привет||в3")});
  const std::optional<QStringList> found = find_replies(persona.root(), key, nullptr);
  // A missing record is an optional without a value, not an empty list, so the two cases stay
  // apart for the caller.
  QCOMPARE(found.has_value(), !expected.isEmpty());
  if (found) QCOMPARE(*found, expected);
}

void TrainingBaseTest::deletes_data() {
  QTest::addColumn<QString>("edit");  // "reply k" or "phrase"
  QTest::addColumn<QString>("key");
  // Counted from 1, as a person would number the replies; the phrase rows do not use it.
  QTest::addColumn<int>("k");
  QTest::addColumn<QStringList>("expected");
  const QString longer = QStringLiteral("101привет как дела||д1");
  QTest::newRow("middle reply") << "reply" << QStringLiteral("101привет") << 2
                                << QStringList{QStringLiteral("101привет||а1|в3"), longer};
  QTest::newRow("last reply of the list")
      << "reply" << QStringLiteral("101привет") << 3 << QStringList{QStringLiteral("101привет||а1|б2"), longer};
  QTest::newRow("first reply") << "reply" << QStringLiteral("101привет") << 1
                               << QStringList{QStringLiteral("101привет||б2|в3"), longer};
  // A key is not left behind with an empty reply list: when the last reply goes, the whole line
  // goes.
  QTest::newRow("only reply removes the record")
      << "reply" << QStringLiteral("101привет как дела") << 1 << QStringList{QStringLiteral("101привет||а1|б2|в3")};
  QTest::newRow("phrase that is a prefix of another")
      << "phrase" << QStringLiteral("101привет") << 0 << QStringList{longer};
  // Deleting what is not there still counts as success and leaves both records as they were.
  QTest::newRow("phrase with no record") << "phrase" << QStringLiteral("101пока") << 0
                                         << QStringList{QStringLiteral("101привет||а1|б2|в3"), longer};
}

void TrainingBaseTest::deletes() {
  QFETCH(QString, edit);
  QFETCH(QString, key);
  QFETCH(int, k);
  QFETCH(QStringList, expected);
  TempPersona persona;
  persona.write_lines(kBase, {QStringLiteral("101привет||а1|б2|в3"), QStringLiteral("101привет как дела||д1")});
  if (edit == QLatin1String("reply")) {
    // Dereferencing is sound only because every key in the reply rows has a record in the base
    // written above.
    const QStringList items = *find_replies(persona.root(), key, nullptr);
    // The reply is named by its full text with the mood, not by its position.
    QVERIFY(remove_reply(persona.root(), key, items.at(k - 1), nullptr));
  } else {
    QVERIFY(remove_record(persona.root(), key, nullptr));
  }
  QCOMPARE(persona.lines(kBase), expected);
}

// The other program taught a reply after this one read the record: deleting
// a reply keeps it.
void TrainingBaseTest::remove_reply_keeps_what_another_program_added() {
  TempPersona persona;
  persona.write_lines(kBase, {QStringLiteral("101привет||а1|б2")});
  const QStringList seen = *find_replies(persona.root(), QStringLiteral("101привет"), nullptr);
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101привет"), QStringLiteral("новый5"), nullptr),
           AddReplyResult::Added);
  // Here seen.at(1) is б2, but the record now reads новый5|а1|б2. Deleting by the old index 1
  // would have taken а1 instead.
  QVERIFY(remove_reply(persona.root(), QStringLiteral("101привет"), seen.at(1), nullptr));
  QCOMPARE(persona.lines(kBase), QStringList{QStringLiteral("101привет||новый5|а1")});
  // A reply that is no longer there changes nothing.
  QVERIFY(remove_reply(persona.root(), QStringLiteral("101привет"), seen.at(1), nullptr));
  QCOMPARE(persona.lines(kBase), QStringList{QStringLiteral("101привет||новый5|а1")});
}

void TrainingBaseTest::remove_record_takes_every_copy_of_the_key() {
  TempPersona persona;
  // Two records with one key can only come from editing the file by hand.
  persona.write_lines(kBase, {QStringLiteral("101да||а1"), QStringLiteral("111да||б1"), QStringLiteral("101да||в1")});
  // Replacing changes only the first record with the key, so в1 survives in the second copy;
  // removing, below, takes both.
  QVERIFY(replace_replies(persona.root(), QStringLiteral("101да"), {QStringLiteral("г1")}, nullptr));
  QCOMPARE(persona.lines(kBase),
           QStringList({QStringLiteral("101да||г1"), QStringLiteral("111да||б1"), QStringLiteral("101да||в1")}));
  QVERIFY(remove_record(persona.root(), QStringLiteral("101да"), nullptr));
  QCOMPARE(persona.lines(kBase), QStringList{QStringLiteral("111да||б1")});
}

void TrainingBaseTest::has_no_cap_on_replies() {
  TempPersona persona;
  persona.write_bytes(kBase, {});
  for (int i = 1; i <= 150; ++i) {
    // The number makes each text different; a repeated one would come back as Duplicate. The
    // closing 1 is the mood.
    QCOMPARE(add_reply(persona.root(), QStringLiteral("101а"), QStringLiteral("ответ %1 1").arg(i), nullptr),
             AddReplyResult::Added);
  }
  const QStringList items = *find_replies(persona.root(), QStringLiteral("101а"), nullptr);
  QCOMPARE(items.size(), 150);
  QCOMPARE(items.first(), QStringLiteral("ответ 150 1"));
  QCOMPARE(items.last(), QStringLiteral("ответ 1 1"));
}

void TrainingBaseTest::creates_a_missing_base() {
  TempPersona persona;
  // The whole folder goes, not just the file, so the lookup has to make both before it can report
  // that there is no record.
  QDir(persona.path(paths::kPersonDir)).removeRecursively();
  Problems problems;
  QVERIFY(!find_replies(persona.root(), QStringLiteral("101а"), &problems).has_value());
  QVERIFY(persona.exists(kBase));
  QCOMPARE(persona.bytes(kBase), QByteArray());
  // The first use makes it: nothing to tell the person.
  QVERIFY(!problems.has_new());
  persona.remove(kBase);
  ensure_training_base(persona.root(), &problems);
  QVERIFY(persona.exists(kBase));
  QVERIFY(!problems.has_new());
}

void TrainingBaseTest::cleans_typed_text_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");  // empty: refused
  QTest::newRow("plain") << QStringLiteral("Как дела?") << QStringLiteral("Как дела?");
  QTest::newRow("CR LF is one blank") << QStringLiteral("Как\r\nдела") << QStringLiteral("Как дела");
  QTest::newRow("LF") << QStringLiteral("Как\nдела") << QStringLiteral("Как дела");
  QTest::newRow("CR") << QStringLiteral("Как\rдела") << QStringLiteral("Как дела");
  // CR LF counts as one break and the LF after it as another, hence two blanks.
  QTest::newRow("two breaks, two blanks") << QStringLiteral("а\r\n\nб") << QStringLiteral("а  б");
  QTest::newRow("ё is stored") << QStringLiteral("ещё") << QStringLiteral("ещё");
  QTest::newRow("NUL is a blank") << QStringLiteral("да") + QChar(0) + QStringLiteral("нет")
                                  << QStringLiteral("да нет");
  // The hex escape ends at в because that is no hex digit; a Latin letter from a to f in its place
  // would be read as part of the number.
  QTest::newRow("escape and bell are blanks, a tab stays")
      << QStringLiteral("а\tб\x1Bв\aг") << QStringLiteral("а\tб в г");
  QTest::newRow("bar") << QStringLiteral("да|нет") << QString();
  QTest::newRow("no Windows-1251 form") << QStringLiteral("да 😀") << QString();
}

void TrainingBaseTest::cleans_typed_text() {
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QString why;
  const std::optional<QString> cleaned = clean_typed_text(typed, &why);
  // An empty expected text stands for a refusal, which must also give a reason.
  QCOMPARE(cleaned.has_value(), !stored.isEmpty());
  if (cleaned) {
    QCOMPARE(*cleaned, stored);
  } else {
    QVERIFY(!why.isEmpty());
  }
}

void TrainingBaseTest::refusal_shows_a_direction_override_escaped() {
  QString why;
  QVERIFY(!clean_typed_text(QStringLiteral("привет \u202Eмир"), &why));
  // Shown raw, this character would turn round the text that follows it in the message, so the
  // reason names it by code point.
  QVERIFY2(why.contains(QStringLiteral("«[U+202E]»")) && !why.contains(QChar(0x202E)), qPrintable(why));
}

void TrainingBaseTest::refuses_what_the_format_cannot_hold() {
  TempPersona persona;
  persona.write_lines(kBase, {QStringLiteral("101а||б1")});
  const QByteArray before = persona.bytes(kBase);
  Problems problems;
  // Stored as it is, the bar would split this reply into two, x and y1.
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101а"), QStringLiteral("x|y1"), &problems),
           AddReplyResult::Failed);
  // A line break in the key would spread one record over two lines.
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101а\r\nб"), QStringLiteral("x1"), &problems),
           AddReplyResult::Failed);
  QVERIFY(!replace_replies(persona.root(), QStringLiteral("101а"), {QStringLiteral("😀1")}, &problems));
  QCOMPARE(persona.bytes(kBase), before);
  // One message for each of the three refused edits.
  QCOMPARE(problems.take_new().size(), 3);
  QCOMPARE(stored_text(QStringLiteral("  да  ")), QStringLiteral("да"));
  // Blank text shrinks to one space rather than to nothing, so a key built from it still has a
  // character before the bars.
  QCOMPARE(stored_text(QStringLiteral("   ")), QStringLiteral(" "));
}

void TrainingBaseTest::keeps_an_unreadable_base() {
  TempPersona persona;
  // A directory under the base's own name cannot be read as a file. The edit must give up and
  // leave it there, not put a new base in its place.
  QVERIFY(QDir(persona.path(paths::kPersonDir)).mkdir(QStringLiteral("base0.tv3")));
  Problems problems;
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101а"), QStringLiteral("б1"), &problems), AddReplyResult::Failed);
  QVERIFY(QFileInfo(persona.path(kBase)).isDir());
  const QStringList messages = problems.take_new();
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(kBase));
}

void TrainingBaseTest::keeps_the_old_base_when_the_write_fails() {
  TempPersona persona;
  persona.write_lines(kBase, {QStringLiteral("101а||б1")});
  const QByteArray before = persona.bytes(kBase);
  // A directory in the work file's place makes the write fail.
  QVERIFY(QDir(persona.path(paths::kPersonDir)).mkdir(QStringLiteral("base0.tmp")));
  Problems problems;
  QCOMPARE(add_reply(persona.root(), QStringLiteral("101а"), QStringLiteral("в2"), &problems), AddReplyResult::Failed);
  // Removing needs a write just as adding does, so it fails the same way and the record stays.
  QVERIFY(!remove_record(persona.root(), QStringLiteral("101а"), &problems));
  QCOMPARE(persona.bytes(kBase), before);
  QVERIFY(problems.take_new().first().contains(kBase));
}

void TrainingBaseTest::counts_lines() {
  TempPersona persona;
  QCOMPARE(count_training_lines(persona.root()), 0);
  persona.write_bytes(kBase, "101a||b1\r\n\r\n\r\n101b||c1");
  // Blank lines count, and so does the last line without a line end: two records and two blanks
  // make 4.
  QCOMPARE(count_training_lines(persona.root()), 4);
  persona.write_bytes(kBase, "101a||b1\r\n\r\n");
  // A closing line end does not start another line: one record and one blank make 2.
  QCOMPARE(count_training_lines(persona.root()), 2);
}

// These tests need no application object or event loop. The moc file is included below because the
// class with Q_OBJECT is declared in a source file, not in a header.
QTEST_APPLESS_MAIN(TrainingBaseTest)
#include "tst_training_base.moc"
