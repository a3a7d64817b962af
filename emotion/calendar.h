#pragma once
// Dates are texts dd.mm.yy, as the persona's files and the clock give them;
// day numbers count from 01.01.00 with a quarter day a year, so they may
// carry a fraction of 0.25, 0.5 or 0.75.
#include <QString>

#include "common/clock.h"

namespace talven {

// The current date as dd.mm.yy.
QString today_text(const Clock& clock);
// The hour of the 24-hour clock, 0..23.
int hour_of_day(const Clock& clock);

// The day number of a date text. With `whole_birth_number` (the main window)
// the year product and the sum are each rounded to the nearest whole number,
// a half going to the even neighbour; the chart window keeps the fraction.
double day_number(const QString& date_text, bool whole_birth_number);

// Today's number: the day number of today, one century later when today's
// year text sorts before the birth year text. Keeps its fraction.
double today_number(const QString& today, const QString& birth_date);

// Whole days from the birth number to today's number (floor; negative for a
// birth date later than today within the same century).
double count_days_lived(const QString& today, const QString& birth_date, bool whole_birth_number);

}  // namespace talven
