/*
 * Checks the date arithmetic on texts of the form dd.mm.yy and the texts taken from a clock.
 * day_number gives 365.25 days for each year since 00 plus the day within the year, with the year
 * part either rounded to whole days or kept with its fraction. count_days_lived subtracts two such
 * numbers, and its flag selects between the two ways, which can differ by a day. FixedClock
 * supplies the moment for the clock tests, so they do not depend on the real time.
 */
#include <QTest>

#include "common/clock.h"
#include "emotion/calendar.h"

using namespace talven;

class CalendarTest : public QObject {
  Q_OBJECT
 private slots:
  void day_number_data();
  void day_number();
  void days_lived_data();
  void days_lived();
  void clock_texts_data();
  void clock_texts();
};

void CalendarTest::day_number_data() {
  QTest::addColumn<QString>("date");
  QTest::addColumn<double>("whole");
  QTest::addColumn<double>("kept");
  // Year 04 gives 4 * 365.25 = 1461, and 15 March of a leap year is day 75, which makes 1536.
  QTest::newRow("leap year after February") << "15.03.04" << 1536.0 << 1536.0;
  QTest::newRow("first day") << "01.01.00" << 1.0 << 1.0;
  QTest::newRow("year 00 is a leap year") << "01.03.00" << 61.0 << 61.0;
  QTest::newRow("leap day not before March") << "29.02.04" << 1521.0 << 1521.0;
  // 85 * 365.25 = 31046.25, plus day 172. Rounding drops the quarter; the kept form carries it
  // through.
  QTest::newRow("quarter rounds down") << "21.06.85" << 31218.0 << 31218.25;
  // 730.5 rounds to the even 730, plus day 1 gives 731. Ordinary rounding would give 732.
  QTest::newRow("half goes to even 730") << "01.01.02" << 731.0 << 731.5;
  // 2191.5 goes up to the even 2192, so here the whole form is the larger one.
  QTest::newRow("half goes to even 2192") << "01.01.06" << 2193.0 << 2192.5;
  QTest::newRow("three quarters round up") << "31.12.99" << 36525.0 << 36524.75;
  // Malformed texts give what the arithmetic gives.
  QTest::newRow("month without leading zero") << "01.3.04" << 1463.0 << 1463.0;
  // The year is read as 20, the first two of its four digits: 20 * 365.25 = 7305, plus 1.
  QTest::newRow("four-digit year") << "01.01.2004" << 7306.0 << 7306.0;
  QTest::newRow("empty") << "" << 0.0 << 0.0;
  QTest::newRow("no digits") << "ab.cd.ef" << 0.0 << 0.0;
}

void CalendarTest::day_number() {
  QFETCH(QString, date);
  QFETCH(double, whole);
  QFETCH(double, kept);
  QCOMPARE(talven::day_number(date, true), whole);
  QCOMPARE(talven::day_number(date, false), kept);
}

void CalendarTest::days_lived_data() {
  QTest::addColumn<QString>("today");
  QTest::addColumn<QString>("birth");
  QTest::addColumn<double>("main_window");
  QTest::addColumn<double>("chart_window");
  // Today is 1462 in both forms. Birth is 366 when rounded, giving 1096, but 366.25 when kept,
  // giving 1095.75, which is cut to 1095.
  QTest::newRow("windows a day apart") << "01.01.04"
                                       << "01.01.01" << 1096.0 << 1095.0;
  // A birth year text above today's means the century before, so 36525 days are added: 9851 +
  // 36525 - 31218 = 15158.
  QTest::newRow("birth year in the century before") << "21.12.26"
                                                    << "21.06.85" << 15158.0 << 15158.0;
  QTest::newRow("same year text") << "21.12.26"
                                  << "01.06.26" << 203.0 << 203.0;
  QTest::newRow("born today") << "14.02.24"
                              << "14.02.24" << 0.0 << 0.0;
  // Within the same year no century is added, so a birth still to come gives a negative count: day
  // 1 minus day 152.
  QTest::newRow("birth later in the same year") << "01.01.26"
                                                << "01.06.26" << -151.0 << -151.0;
}

void CalendarTest::days_lived() {
  QFETCH(QString, today);
  QFETCH(QString, birth);
  QFETCH(double, main_window);
  QFETCH(double, chart_window);
  QCOMPARE(count_days_lived(today, birth, true), main_window);
  QCOMPARE(count_days_lived(today, birth, false), chart_window);
}

void CalendarTest::clock_texts_data() {
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<QString>("date");
  QTest::addColumn<int>("hour");
  QTest::newRow("morning") << QDateTime(QDate(2004, 3, 15), QTime(9, 5)) << "15.03.04" << 9;
  QTest::newRow("last minute") << QDateTime(QDate(2026, 12, 21), QTime(23, 59)) << "21.12.26" << 23;
  // Midnight belongs to the day that begins, and the year 2000 is written as 00.
  QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << "01.01.00" << 0;
}

void CalendarTest::clock_texts() {
  QFETCH(QDateTime, now);
  QFETCH(QString, date);
  QFETCH(int, hour);
  const FixedClock clock(now);
  QCOMPARE(today_text(clock), date);
  QCOMPARE(hour_of_day(clock), hour);
}

QTEST_APPLESS_MAIN(CalendarTest)
#include "tst_calendar.moc"
