#pragma once
// The platform's date values: a double counting days since 30.12.1899, with the time of
// day as fraction (noon of day 2 is 2.5). Start date and time of a series use them.

#include <QDateTime>

namespace DateValue {

// Date of (year, month, day); a day beyond the end of the month carries into the next
// month (31.02.2003 gives 3 March 2003), a month beyond 12 into the next year.
double DateSerial(int year, int month, int day);
// Time of day as a fraction of a day.
double TimeSerial(int hour, int minute, int second);

double FromDateTime(const QDateTime& dt);
QDateTime ToDateTime(double value);
double Now();

int Year(double value);
int Month(double value);
int Day(double value);
int Hour(double value);
int Minute(double value);
int Second(double value);

}  // namespace DateValue
