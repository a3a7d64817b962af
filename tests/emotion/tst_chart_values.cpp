/*
 * Checks the three mood charts as columns of ten whole numbers: nine shares in percent, then a
 * chance to speak. ComputeCharts is called in two ways, with a character and history built in
 * memory or with a persona folder and a clock. Chart 1 follows the character weights, chart 2 adds
 * the rhythms of the date and hour, and chart 3 mixes chart 2 with the history. Data-driven tests
 * come in pairs: the _data slot fills the rows and its partner fetches them by column name.
 */
#include <QTest>

#include "common/clock.h"
#include "common/paths.h"
#include "emotion/chart_values.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

// All nine weights are equal, so any difference between columns comes from the rhythms or the
// history. Fields not set here keep the values of default_character.
CharacterFile persona_of(qint32 weight, const QString& birth_date, qint32 talk_chance = 50, qint32 human_weight = 50) {
  CharacterFile c = default_character();
  for (auto& w : c.character) w = weight;
  c.birth_date = birth_date;
  c.talk_chance = talk_chance;
  c.human_mood_weight = human_weight;
  return c;
}

History history_of(const QList<int>& counts, const QList<int>& tail) {
  History h;
  // QList::value gives 0 past the end, so a short or empty list leaves the remaining items at 0.
  // The items count from 1, the lists from 0.
  for (int i = 1; i <= 8; ++i) h.counts[i] = counts.value(i - 1);
  for (int i = 1; i <= 8; ++i) h.tail[i] = tail.value(i - 1);
  return h;
}

// The sixteen items in file order.
QList<int> items_of(const History& h) {
  QList<int> items(h.counts.begin(), h.counts.end());
  items.append(QList<int>(h.tail.begin(), h.tail.end()));
  return items;
}

// Place 0 of the list is column 1 and place 9 is column 10.
QList<int> list(const ChartColumns& c) { return QList<int>(c.begin(), c.end()); }

}  // namespace

class ChartValuesTest : public QObject {
  Q_OBJECT
 private slots:
  void worked_example();
  void talk_chance_shown_unchanged();
  void history_weighting_data();
  void history_weighting();
  void speaking_chance_data();
  void speaking_chance();
  void zero_sums_give_zero_columns();
  void history_file_data();
  void history_file();
  void reads_both_files_afresh_each_tick();
};

void ChartValuesTest::worked_example() {
  ChartPhases phases;
  const ChartValues v =
      ComputeCharts(persona_of(100, QStringLiteral("01.06.26")), History{}, QStringLiteral("21.12.26"), 15, phases);
  // Each weight is 100 of 900, or 11.1, and is cut to 11. Column 10 is the talk chance and takes
  // no part in that sum.
  QCOMPARE(list(v.chart1), (QList<int>{11, 11, 11, 11, 11, 11, 11, 11, 11, 50}));
  // For the same date and hour the mood probabilities test expects whole values with the sum 855.
  // Column 6 is 109 of 855, or 12.7, shown as 12: shares are cut, not rounded, so they may add up
  // to less than 100.
  QCOMPARE(list(v.chart2), (QList<int>{10, 10, 10, 11, 10, 12, 11, 11, 10, 50}));
  // The phases come back through the last argument: 203 days lived leave 19 in a cycle of 23 days.
  QCOMPARE(phases.rhythm_phase[1], 19.0);
  QCOMPARE(phases.rhythm_phase[5], 5.0);
  QCOMPARE(phases.rhythm_phase[6], 3.0);
}

void ChartValuesTest::talk_chance_shown_unchanged() {
  ChartPhases phases;
  const ChartValues v = ComputeCharts(persona_of(100, QStringLiteral("01.06.26"), 150), History{},
                                      QStringLiteral("21.12.26"), 15, phases);
  QCOMPARE(v.chart1[10], 150);
}

// Born today at hour 17: chart 2 is 11, 11, 11, 11, 10, 11, 11, 11, 10.
void ChartValuesTest::history_weighting_data() {
  // Mood m stands in column m + 1. Tail items 1 to 4 act for the person and 5 to 8 for the
  // persona, with item 8 also acting as the latest mood.
  QTest::addColumn<QList<int>>("counts");
  QTest::addColumn<QList<int>>("tail");
  QTest::addColumn<int>("human_weight");
  QTest::addColumn<QList<int>>("chart3");
  const QList<int> ones(8, 1);
  const QList<int> none(8, 0);
  QTest::newRow("no history: chart 2 again")
      << none << none << 50 << QList<int>{11, 11, 11, 11, 10, 11, 11, 11, 10, 52};
  // Mood 1 holds the whole history, so its column gains 100. Chart 2's cut columns sum to 97, and
  // 111 of 197 is 56.3, shown as 56; 11 of 197 is 5.6, shown as 5.
  QTest::newRow("one mood counted") << QList<int>{10, 0, 0, 0, 0, 0, 0, 0} << none << 50
                                    << QList<int>{5, 56, 5, 5, 5, 5, 5, 5, 5, 81};
  QTest::newRow("same mood twice, P 50") << ones << QList<int>{3, 3, 0, 0, 0, 0, 0, 0} << 50
                                         << QList<int>{5, 11, 11, 16, 10, 11, 11, 11, 10, 52};
  QTest::newRow("same mood twice, P 100")
      << ones << QList<int>{3, 3, 0, 0, 0, 0, 0, 0} << 100 << QList<int>{5, 8, 8, 33, 8, 8, 8, 8, 8, 50};
  QTest::newRow("P 100 drops the persona's moods")
      << ones << QList<int>{0, 0, 0, 2, 4, 4, 4, 1} << 100 << QList<int>{5, 5, 45, 7, 5, 7, 7, 7, 7, 77};
  // Four entries of mood 2 for the person leave column 3 at 5, while mood 1 in item 8 lifts column
  // 2 to 43.
  QTest::newRow("P 0 drops the person's moods")
      << ones << QList<int>{2, 2, 2, 2, 0, 0, 0, 1} << 0 << QList<int>{5, 43, 5, 7, 7, 7, 7, 7, 7, 72};
  QTest::newRow("P 0 keeps the persona's moods")
      << ones << QList<int>{0, 0, 0, 0, 0, 0, 3, 1} << 0 << QList<int>{5, 32, 7, 19, 6, 7, 7, 7, 6, 71};
  // Column 2 falls from 11 to 2.75 and the sum from 97 to 88.75, so it shows 3 and the other
  // columns rise a little.
  QTest::newRow("latest mood 6 quarters mood 1")
      << none << QList<int>{0, 0, 0, 0, 0, 0, 0, 6} << 50 << QList<int>{12, 3, 12, 12, 11, 12, 12, 12, 11, 45};
  QTest::newRow("latest mood 3 carries over")
      << none << QList<int>{0, 0, 0, 0, 0, 0, 0, 3} << 50 << QList<int>{11, 11, 23, 11, 1, 2, 11, 23, 1, 95};
}

void ChartValuesTest::history_weighting() {
  QFETCH(QList<int>, counts);
  QFETCH(QList<int>, tail);
  QFETCH(int, human_weight);
  QFETCH(QList<int>, chart3);
  ChartPhases phases;
  const ChartValues v = ComputeCharts(persona_of(100, QStringLiteral("10.05.20"), 50, human_weight),
                                      history_of(counts, tail), QStringLiteral("10.05.20"), 17, phases);
  // Chart 2 must be the same in every row, because the history acts on chart 3 alone.
  QCOMPARE(list(v.chart2), (QList<int>{11, 11, 11, 11, 10, 11, 11, 11, 10, 52}));
  QCOMPARE(list(v.chart3), chart3);
}

void ChartValuesTest::speaking_chance_data() {
  QTest::addColumn<QList<double>>("x");
  QTest::addColumn<int>("expected");
  // The rows fit talk chance * 2 * good / (good + bad), with good = columns 2 + 3 + 8 and bad = 2
  // * column 5 + column 9. Here both sides are 30, so 40 stays 40.
  QTest::newRow("sides equal") << QList<double>{0, 10, 10, 0, 10, 0, 0, 10, 10} << 40;
  QTest::newRow("no anger, no sadness") << QList<double>{50, 10, 10, 0, 0, 0, 0, 10, 0} << 80;
  QTest::newRow("only anger") << QList<double>{0, 0, 0, 0, 30, 0, 0, 0, 0} << 0;
  // As the turn has it: the talk chance itself.
  QTest::newRow("divisor 0") << QList<double>{40, 0, 0, 30, 0, 30, 0, 0, 0} << 40;
}

void ChartValuesTest::speaking_chance() {
  QFETCH(QList<double>, x);
  QFETCH(int, expected);
  OneBased<double, 9> values;
  for (int k = 1; k <= 9; ++k) values[k] = x.at(k - 1);
  // Inside this class the plain name means the test slot, so the namespace is needed to reach the
  // function under test.
  QCOMPARE(talven::speaking_chance(40, values), expected);
}

void ChartValuesTest::zero_sums_give_zero_columns() {
  ChartPhases phases;
  // Weights of 0 give charts 1 and 2 a sum of 0, which leaves nothing to divide by.
  const ChartValues v = ComputeCharts(persona_of(0, QStringLiteral("01.06.26")),
                                      history_of({0, 4, 0, 0, 0, 0, 0, 4}, {}), QStringLiteral("21.12.26"), 15, phases);
  QCOMPARE(list(v.chart1), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
  QCOMPARE(list(v.chart2), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 50}));
  // The history alone still makes chart 3: moods 2 and 8 with 50 each.
  QCOMPARE(list(v.chart3), (QList<int>{0, 0, 50, 0, 0, 0, 0, 0, 50, 50}));
}

void ChartValuesTest::history_file_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QList<int>>("items");
  QTest::addColumn<bool>("reported");
  QList<int> full{3, 0, 1, 0, 0, 2, 0, 7, 0, 0, 1, 2, 0, 3, 5, 6};
  QByteArray text;
  for (int v : full) text += QByteArray(" ") + QByteArray::number(v) + " \r\n";
  QTest::newRow("sixteen items") << text << full << false;
  QTest::newRow("short file") << QByteArray(" 3 \r\n 4 \r\n")
                              << QList<int>{3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << true;
  // A word, a negative count and a mood above 8 each read as 0, and the items around them keep
  // their places.
  QTest::newRow("words, negative count and mood 9")
      << QByteArray("x\r\n-2\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n9\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n8\r\n")
      << QList<int>{0, 0, 5, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 8} << true;
}

void ChartValuesTest::history_file() {
  QFETCH(QByteArray, bytes);
  QFETCH(QList<int>, items);
  QFETCH(bool, reported);
  TempPersona persona;
  persona.write_bytes(paths::kHistory, bytes);
  Problems problems;
  const History h = read_history(persona.root(), &problems);
  QCOMPARE(items_of(h), items);
  const QStringList messages = problems.take_new();
  // Several faults in one file still make a single message.
  QCOMPARE(messages.size(), reported ? 1 : 0);
  if (reported) QVERIFY(messages.first().contains(paths::kHistory));
}

void ChartValuesTest::reads_both_files_afresh_each_tick() {
  TempPersona persona;
  QStringList character;
  for (int k = 1; k <= 9; ++k) character << QStringLiteral(" 100 ");
  character << " 10 "
            << " 50 "
            << " 50 "
            << " 50 "
            << "01.06.26"
            << " 20 "
            << " 30 ";
  persona.write_lines(paths::kCharacter, character);
  const FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(15, 0)));
  Problems problems;
  ChartPhases phases;

  ChartValues v = ComputeCharts(persona.root(), clock, phases, &problems);
  QCOMPARE(list(v.chart2), (QList<int>{10, 10, 10, 11, 10, 12, 11, 11, 10, 50}));
  QCOMPARE(list(v.chart3), (QList<int>{10, 10, 10, 11, 10, 12, 11, 11, 10, 50}));
  QStringList messages = problems.take_new();
  // A missing history counts as an empty one, so chart 3 equals chart 2, but it is reported.
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(paths::kHistory));

  // Chart 2's columns sum to 95, so column 3 becomes 110 of 195, or 56.4.
  persona.write_numbers(paths::kHistory, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  character[11] = QStringLiteral(" 70 ");
  persona.write_lines(paths::kCharacter, character);
  v = ComputeCharts(persona.root(), clock, phases, &problems);
  QCOMPARE(v.chart1[10], 70);
  QCOMPARE(v.chart3[3], 56);  // mood 2 takes the whole relationship share
  // Empty means that the good files raise nothing and that the message taken earlier does not come
  // back.
  QVERIFY(problems.take_new().isEmpty());
}

// No application object is created, so nothing tested here may depend on one.
QTEST_APPLESS_MAIN(ChartValuesTest)
#include "tst_chart_values.moc"
