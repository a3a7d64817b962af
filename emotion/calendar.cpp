/*
 * Turns dd.mm.yy texts into day numbers and subtracts them to get an age in days. Today and the
 * birth date each form their own year product, then share one helper that adds month, leap day and
 * day. The fields are cut from fixed positions, so the texts must keep this layout.
 */
#include "emotion/calendar.h"

#include <cmath>

#include "common/arithmetic.h"

namespace talven {
namespace {

// A field of the date text read from its leading digits; none give 0.
double field(const QString& text, int position) {
  const QString part = text.mid(position - 1, 2);
  double value = 0;
  for (QChar c : part) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

double month_offset(const QString& month_text) {
  static const char* const names[] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
  static const double offsets[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int i = 0; i < 11; ++i)
    if (month_text == QLatin1String(names[i])) return offsets[i];
  return 0;
}

// Steps 2 to 4 on top of the year product.
double rest_of_day_number(const QString& date_text, double year_part) {
  const double y = field(date_text, 7);
  const double m = field(date_text, 4);
  const double d = field(date_text, 1);
  double n = year_part + month_offset(date_text.mid(3, 2));
  // The month offsets are those of a common year, so a leap year adds its day from March on:
  // 01.03.24 gives 8766 + 59 + 1 + 1 = 8827.
  if (std::fmod(y, 4.0) == 0 && m > 2) n += 1;
  return n + d;
}

}  // namespace

QString today_text(const Clock& clock) { return clock.now().date().toString(QStringLiteral("dd.MM.yy")); }

int hour_of_day(const Clock& clock) { return clock.now().time().hour(); }

double day_number(const QString& date_text, bool whole_birth_number) {
  const double year_part = field(date_text, 7) * 365.25;
  if (!whole_birth_number) return rest_of_day_number(date_text, year_part);
  return Near(rest_of_day_number(date_text, Near(year_part)));
}

double today_number(const QString& today, const QString& birth_date) {
  double year_part = field(today, 7) * 365.25;
  // 100 × 365.25: with today in year 25 and a birth year 80, today belongs to the next century.
  if (today.mid(6, 2) < birth_date.mid(6, 2)) year_part += 36525;
  return rest_of_day_number(today, year_part);
}

// The rounding can move the result by a day: for 01.01.23 and today 02.01.23 the difference is
// 8402.75 - 8401.75, so 1, but with the whole birth number 8402 it is 0.75, so 0.
double count_days_lived(const QString& today, const QString& birth_date, bool whole_birth_number) {
  return std::floor(today_number(today, birth_date) - day_number(birth_date, whole_birth_number));
}

}  // namespace talven
