// Calendar dates and the user's short date format, fixed at start from the
// process locale (LC_TIME's D_FMT on POSIX, the user's short date on
// Windows, with a two-digit year widened to four).
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace varnock {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
  auto operator<=>(const Date&) const = default;
};

bool IsValidDate(const Date& date);
Date Today();

// A moment of the local clock, with how far the local zone is ahead of UTC.
struct LocalTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetMinutes = 0;
};
LocalTime LocalNow();
// ISO 8601 with the zone's offset: "2026-12-13T17:40:05+01:00".
std::string Iso8601(const LocalTime& time);

class ShortDateFormat {
 public:
  // A strftime-style pattern using %d %e %m %Y %y %b %B %F %D and literals.
  explicit ShortDateFormat(std::string pattern);

  // The locale's format as read at start; "%m/%d/%Y" under LC_ALL=C.
  static const ShortDateFormat& Current();
  static ShortDateFormat FromLocale();

  const std::string& Pattern() const { return pattern_; }
  std::string Format(const Date& date) const;
  // Parses exactly the format (blanks around the text allowed); nullopt
  // for anything else, including dates that do not exist.
  std::optional<Date> Parse(std::string_view text) const;

 private:
  std::string pattern_;
};

// Today's date when the text cannot be read with the format.
Date ParseDateOrToday(const ShortDateFormat& format, std::string_view text);

}  // namespace varnock
