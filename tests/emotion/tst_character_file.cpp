/*
 * Checks how load_character_file turns the persona's character file into a CharacterFile. The file
 * is a run of sixteen items told apart by position alone: nine weights, four numbers, the birth
 * date and two more numbers. The tests write the lines into a temporary persona, load them and
 * compare the fields. Missing or unreadable items take their value from default_character(), and
 * the file is then named in one message however often it is loaded.
 */
#include <QTest>

#include "common/paths.h"
#include "emotion/character_file.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

// The weights are numbered from 1 to 9 in the array, so index 0 is left out of the comparison.
QList<int> weights(const CharacterFile& c) {
  QList<int> out;
  for (int k = 1; k <= 9; ++k) out << c.character[k];
  return out;
}

}  // namespace

class CharacterFileTest : public QObject {
  Q_OBJECT
 private slots:
  void reads_sixteen_items_data();
  void reads_sixteen_items();
  void missing_file_gives_defaults_and_one_message();
  void damaged_items_take_defaults_data();
  void damaged_items_take_defaults();
};

void CharacterFileTest::reads_sixteen_items_data() {
  QTest::addColumn<QStringList>("lines");
  // The blanks around the numbers are part of the test: they must not reach the values, nor turn a
  // good item into a damaged one.
  const QStringList one_per_line = {" 5 ",  " 300 ", " 260 ", " 90 ", " 25 ", " 80 ",     " 70 ", " 90 ",
                                    " 25 ", " 12 ",  " 55 ",  " 75 ", " 40 ", "21.06.85", " 20 ", " 35 "};
  QTest::newRow("one item a line") << one_per_line;
  // Same sixteen items as above. Commas and line ends separate them alike, so how many stand on a
  // line makes no difference.
  QTest::newRow("commas between items") << QStringList{"5,300,260", " 90 , 25,80,70", "90,25", "12,55,75,40",
                                                       "21.06.85,20,35"};
}

void CharacterFileTest::reads_sixteen_items() {
  QFETCH(QStringList, lines);
  TempPersona persona;
  persona.write_lines(paths::kCharacter, lines);
  Problems problems;
  const CharacterFile c = load_character_file(persona.root(), &problems);
  QCOMPARE(weights(c), (QList<int>{5, 300, 260, 90, 25, 80, 70, 90, 25}));
  QCOMPARE(c.face_only_chance, 12);
  QCOMPARE(c.match_threshold, 55);
  QCOMPARE(c.talk_chance, 75);
  QCOMPARE(c.human_mood_weight, 40);
  QCOMPARE(c.birth_date, QStringLiteral("21.06.85"));
  QCOMPARE(c.prefix_chance, 20);
  QCOMPARE(c.suffix_chance, 35);
  // A well-formed file must load without a message, or the person would be told of damage that
  // isn't there.
  QVERIFY(problems.take_new().isEmpty());
}

void CharacterFileTest::missing_file_gives_defaults_and_one_message() {
  TempPersona persona;
  Problems problems;
  const CharacterFile first = load_character_file(persona.root(), &problems);
  // The second load only serves to show that the same Problems does not repeat the message.
  load_character_file(persona.root(), &problems);
  const CharacterFile d = default_character();
  QCOMPARE(weights(first), weights(d));
  QCOMPARE(first.birth_date, d.birth_date);
  QCOMPARE(first.talk_chance, d.talk_chance);
  const QStringList messages = problems.take_new();
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(paths::kCharacter));
}

void CharacterFileTest::damaged_items_take_defaults_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("weight3");
  QTest::addColumn<int>("talk_chance");
  QTest::addColumn<QString>("birth_date");
  QTest::addColumn<int>("suffix_chance");
  const CharacterFile d = default_character();
  // Items 1 to 10 are read and the rest are absent, so talk_chance, the twelfth, and those after
  // it take their defaults.
  QTest::newRow("only ten items") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << 3
                                  << d.talk_chance << d.birth_date << d.suffix_chance;
  // A word spoils only its own item. It still holds its place, so the twelfth item remains 12 and
  // the date is found at the fourteenth.
  QTest::newRow("a word for a weight") << QStringList{"1", "2",  "viel", "4",  "5",  "6",        "7",  "8",
                                                      "9", "10", "11",   "12", "13", "01.01.20", "15", "16"}
                                       << d.character[3] << 12 << "01.01.20" << 16;
  // A negative weight is a number and becomes 0, not the default; it is reported all the same.
  QTest::newRow("negative weight") << QStringList{"1", "2",  "-3", "4",  "5",  "6",        "7",  "8",
                                                  "9", "10", "11", "12", "13", "01.01.20", "15", "16"}
                                   << 0 << 12 << "01.01.20" << 16;
  // The empty fourteenth item gives the default birth date and still counts as an item. The
  // sixteenth is missing, so the suffix chance falls back as well.
  QTest::newRow("empty birth date and no suffix")
      << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "", "15"} << 3 << 12
      << d.birth_date << d.suffix_chance;
}

void CharacterFileTest::damaged_items_take_defaults() {
  QFETCH(QStringList, lines);
  QFETCH(int, weight3);
  QFETCH(int, talk_chance);
  QFETCH(QString, birth_date);
  QFETCH(int, suffix_chance);
  TempPersona persona;
  persona.write_lines(paths::kCharacter, lines);
  Problems problems;
  const CharacterFile c = load_character_file(persona.root(), &problems);
  load_character_file(persona.root(), &problems);
  // The first item is sound in all the rows, so it must come through whatever is wrong further on.
  QCOMPARE(c.character[1], 1);
  QCOMPARE(c.character[3], weight3);
  QCOMPARE(c.talk_chance, talk_chance);
  QCOMPARE(c.birth_date, birth_date);
  QCOMPARE(c.suffix_chance, suffix_chance);
  const QStringList messages = problems.take_new();
  // The limit is one message for the file, not one for each damaged item: the last row has two
  // faults and is still named once, even after two loads.
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(paths::kCharacter));
}

// Runs without an application object, since these tests need no event loop.
QTEST_APPLESS_MAIN(CharacterFileTest)
#include "tst_character_file.moc"
