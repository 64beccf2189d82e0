// The status bar's clock and date texts for a local time, in the process
// locale (names of days and months, time separator).
#pragma once

#include <ctime>
#include <string>

namespace varnock {

// "hh:nn:ss": 24-hour clock, two digits each, the locale's time separator.
std::string ClockText(const std::tm& local);
// "ddd, dd MMMM yyyy": abbreviated day name, two-digit day, full month name.
std::string DateText(const std::tm& local);
// The separator the locale's time format puts between hours and minutes;
// ":" when it shows none.
std::string LocaleTimeSeparator();

}  // namespace varnock
