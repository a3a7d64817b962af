/*
 * Checks how nine character weights become mood chances for a given date and hour.
 * ComputeMoodChances turns the birth date, today and the hour into six rhythm phases, shifts the
 * weights by them into whole values and scales these to parts of a thousand. The level functions
 * and raw_mood_values are also tested alone. RunMoodTimer takes the same path from a character
 * file and a clock, and leaves its results in a DialogueState.
 */
#include <QTest>

#include "common/clock.h"
#include "common/paths.h"
#include "emotion/mood_probabilities.h"
#include "support/scripted_random.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::ScriptedRandom;
using talven::testing::TempPersona;

namespace {

OneBased<qint32, 9> all(qint32 weight) {
  OneBased<qint32, 9> c;
  for (auto& w : c) w = weight;
  return c;
}

// Turning every element into a double lets one kind of expected list serve whole-number and
// floating-point arrays alike.
template <typename T, int N>
QList<double> list(const OneBased<T, N>& a) {
  QList<double> out;
  for (const T& v : a) out << static_cast<double>(v);
  return out;
}

// The worked example: all weights 100, born 01.06.26, today 21.12.26 at 15.
QStringList example_character_lines() {
  QStringList lines;
  for (int k = 1; k <= 9; ++k) lines << QStringLiteral(" 100 ");
  // After the weights come the face-only chance, match threshold, talk chance and human mood
  // weight. The last is 60 so that it stands out from the two 50s before it.
  lines << " 10 "
        << " 50 "
        << " 50 "
        << " 60 "
        << "01.06.26"
        << " 20 "
        << " 30 ";
  return lines;
}

}  // namespace

class MoodProbabilitiesTest : public QObject {
  Q_OBJECT
 private slots:
  void worked_example();
  void levels_data();
  void levels();
  void born_today_moves_only_hour_and_moon();
  void centred_levels_keep_the_weights();
  void zero_weights_give_zero_chances();
  void timer_run_writes_the_state_and_reseeds();
  void timer_run_without_character_file_uses_defaults();
};

void MoodProbabilitiesTest::worked_example() {
  const MoodComputation m = ComputeMoodChances(all(100), QStringLiteral("01.06.26"), QStringLiteral("21.12.26"), 15);
  QCOMPARE(m.days_lived, 203.0);
  // 203 days leave 19, 7 and 5 in cycles of 23, 28 and 33 days. The other three are the hour, moon
  // and month levels.
  QCOMPARE(list(m.rhythm_phase), (QList<double>{19, 7, 5, 6, 5, 3}));
  QCOMPARE(list(m.whole_values), (QList<double>{91, 90, 93, 98, 86, 109, 102, 100, 86}));
  // Each chance is its whole value in thousandths of the sum 855, cut down: 109 gives 127.5, so
  // 127.
  QCOMPARE(list(m.mood_chances), (QList<double>{106, 105, 108, 114, 100, 127, 119, 116, 100}));
}

void MoodProbabilitiesTest::levels_data() {
  // One double column serves all three kinds: an hour for "hour", days lived for "moon" and
  // "month".
  QTest::addColumn<QString>("kind");
  QTest::addColumn<double>("input");
  QTest::addColumn<int>("level");
  const int hours[24] = {4, 1, 0, 0, 0, 1, 3, 4, 6, 7, 8, 8, 7, 5, 6, 6, 5, 4, 5, 6, 7, 7, 7, 6};
  for (int h = 0; h < 24; ++h) QTest::addRow("hour %d", h) << "hour" << static_cast<double>(h) << hours[h];
  QTest::newRow("moon day 0") << "moon" << 0.0 << 4;
  QTest::newRow("moon day 3") << "moon" << 3.0 << 1;
  QTest::newRow("moon day 12") << "moon" << 12.0 << 6;
  QTest::newRow("moon day 27") << "moon" << 27.0 << 4;
  QTest::newRow("moon day 28 counts as 0") << "moon" << 28.0 << 4;
  // The moon cycle is 30 days long, so 59 days lived is day 29. Days 28 and 29 both take the level
  // of day 0.
  QTest::newRow("moon day 29 counts as 0") << "moon" << 59.0 << 4;
  QTest::newRow("second cycle day 2") << "moon" << 32.0 << 3;
  QTest::newRow("month 0") << "month" << 30.0 << 2;
  QTest::newRow("month 1") << "month" << 31.0 << 4;
  QTest::newRow("month 2") << "month" << 61.0 << 1;
  QTest::newRow("month 8 lies between level-3 months") << "month" << 244.0 << 3;
  QTest::newRow("month 11") << "month" << 335.0 << 4;
  QTest::newRow("month 12 counts as 0") << "month" << 366.0 << 2;
  QTest::newRow("month 13 repeats month 1") << "month" << 396.0 << 4;
  // Months wrap after 12: 792 days is month 26, which has the level of month 2.
  QTest::newRow("month 26 repeats month 2") << "month" << 792.0 << 1;
  // A birth date after today gives negative days, which must still find a level.
  QTest::newRow("before birth") << "month" << -1.0 << 4;
}

void MoodProbabilitiesTest::levels() {
  QFETCH(QString, kind);
  QFETCH(double, input);
  QFETCH(int, level);
  if (kind == u"hour")
    QCOMPARE(hour_level(static_cast<int>(input)), level);
  else if (kind == u"moon")
    QCOMPARE(moon_level(input), level);
  else
    QCOMPARE(month_level(input), level);
}

void MoodProbabilitiesTest::born_today_moves_only_hour_and_moon() {
  // Hour 17 is the hour centre, so only the moon term (day 0, level 4) acts.
  const MoodComputation m = ComputeMoodChances(all(60), QStringLiteral("10.05.20"), QStringLiteral("10.05.20"), 17);
  QCOMPARE(m.days_lived, 0.0);
  QCOMPARE(list(m.rhythm_phase), (QList<double>{0, 0, 0, 4, 4, 2}));
  // Moon level 4 is one above its centre of 3. That takes 2 from columns 5 and 9 and gives 2 to
  // column 7.
  QCOMPARE(list(m.whole_values), (QList<double>{60, 60, 60, 60, 58, 60, 62, 60, 58}));
  // The sum is 538, so 60 gives 111.5 and is cut to 111.
  QCOMPARE(list(m.mood_chances), (QList<double>{111, 111, 111, 111, 107, 111, 115, 111, 107}));
  // At 3 at night the hour term raises the end, calm, anger and sadness.
  const MoodComputation night = ComputeMoodChances(all(60), QStringLiteral("10.05.20"), QStringLiteral("10.05.20"), 3);
  // At hour 3 the level is 0, four below the hour centre of 4, and columns 1, 2, 5 and 9 each gain
  // 15: 60 becomes 75 and 58 becomes 73.
  QCOMPARE(list(night.whole_values), (QList<double>{75, 75, 60, 60, 73, 60, 62, 60, 73}));
}

void MoodProbabilitiesTest::centred_levels_keep_the_weights() {
  OneBased<qint32, 9> c;
  // Nine different weights show a swapped column, which equal ones would hide.
  for (int k = 1; k <= 9; ++k) c[k] = 10 * k + 3;
  OneBased<double, 6> phases;
  // Levels 4, 3 and 2 are the centres for hour, moon and month. Phases 1 to 3 are not set, so the
  // test relies on them starting at 0.
  phases[4] = 4;
  phases[5] = 3;
  phases[6] = 2;
  QCOMPARE(list(raw_mood_values(c, phases)), list(c));
}

void MoodProbabilitiesTest::zero_weights_give_zero_chances() {
  OneBased<qint32, 9> c = all(100);
  c[4] = 0;
  MoodComputation m = ComputeMoodChances(c, QStringLiteral("01.06.26"), QStringLiteral("21.12.26"), 15);
  // A weight of 0 must stay 0 even though the rhythms act: with weight 100 this column has 98
  // here.
  QCOMPARE(m.whole_values[4], 0);
  QCOMPARE(m.mood_chances[4], 0);
  QVERIFY(m.mood_chances[6] > 0);

  m = ComputeMoodChances(all(0), QStringLiteral("01.06.26"), QStringLiteral("21.12.26"), 15);
  // With all weights 0 the sum is 0, and the chances must be nine zeros.
  QCOMPARE(list(m.mood_chances), QList<double>(9, 0));
}

void MoodProbabilitiesTest::timer_run_writes_the_state_and_reseeds() {
  TempPersona persona;
  persona.write_lines(paths::kCharacter, example_character_lines());
  // The half hour makes no difference: the hour level is that of 15, as in the worked example.
  const FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(15, 30)));
  ScriptedRandom random;
  Problems problems;
  DialogueState state;
  RunMoodTimer(state, persona.root(), clock, random, &problems);
  QCOMPARE(list(state.character), QList<double>(9, 100));
  QCOMPARE(state.face_only_chance, 10);
  QCOMPARE(state.match_threshold, 50);
  QCOMPARE(state.talk_chance, 50);
  QCOMPARE(state.human_mood_weight, 60);
  QCOMPARE(state.birth_date, QStringLiteral("01.06.26"));
  // 9648 is the number of days from 1 January 2000 to 1 June 2026: 26 years with 7 leap days make
  // 9497, and January to May add 151.
  QCOMPARE(state.work_number, 9648);  // the whole birth number
  QCOMPARE(state.days_lived, 203.0);
  QCOMPARE(list(state.rhythm_phase), (QList<double>{19, 7, 5, 6, 5, 3}));
  QCOMPARE(list(state.mood_chances), (QList<double>{106, 105, 108, 114, 100, 127, 119, 116, 100}));
  QCOMPARE(random.reseeds(), 1);
  // A run reseeds the generator once and draws nothing from it.
  QCOMPARE(random.drawn(), 0);
  QVERIFY(problems.take_new().isEmpty());

  // An edit of the file is seen at the next run.
  QStringList lines = example_character_lines();
  lines[0] = QStringLiteral(" 0 ");
  persona.write_lines(paths::kCharacter, lines);
  RunMoodTimer(state, persona.root(), clock, random, &problems);
  QCOMPARE(state.mood_chances[1], 0);
  QCOMPARE(random.reseeds(), 2);
}

void MoodProbabilitiesTest::timer_run_without_character_file_uses_defaults() {
  TempPersona persona;
  const FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(15, 30)));
  ScriptedRandom random;
  Problems problems;
  DialogueState state;
  RunMoodTimer(state, persona.root(), clock, random, &problems);
  QCOMPARE(state.character, default_character().character);
  int sum = 0;
  for (qint32 v : state.mood_chances) sum += v;
  // Cutting loses less than 1 for each of nine chances, so the sum stays just under or at 1000.
  QVERIFY(sum > 900 && sum <= 1000);
  const QStringList messages = problems.take_new();
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages.first().contains(paths::kCharacter));
}

QTEST_APPLESS_MAIN(MoodProbabilitiesTest)
#include "tst_mood_probabilities.moc"
