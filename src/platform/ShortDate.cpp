// Short date formatting and parsing, the same on every system.
#include "platform/ShortDate.h"

#include <cctype>
#include <cstdio>

#include "platform/Text.h"

namespace varnock {
namespace {

// English month names indexed by month minus one, whatever the locale: %B writes and reads them
// whole, %b their first three letters.
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Up to `maxDigits` digits at text[pos] (after blanks) as `value`, `pos`
// moved past them; false when there is none.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& value) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // Stops after `maxDigits` digits even when more follow, so a field never eats into the next:
  // "2024" read with 2 gives 20 and leaves pos at the second "2". Only spaces are skipped, not
  // tabs.
  int digits = 0;
  value = 0;
  while (pos < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos++] - '0');
    ++digits;
  }
  // A false return may already have moved pos past blanks; Parse gives up on false, so that
  // position is never used.
  return digits > 0;
}

// A month's name at text[pos], whole or its first three letters, in any
// case, as its number (1 to 12) in `month`, `pos` moved past it; false
// when none is there.
bool ReadMonthName(std::string_view text, size_t& pos, bool full, int& month) {
  // Months are tried in calendar order and the first match wins. Near the end of the text, substr
  // comes back shorter than the name, and the size check in EqualsNoCase rejects it.
  for (int m = 0; m < 12; ++m) {
    const std::string name = full ? kMonthNames[m] : std::string(kMonthNames[m]).substr(0, 3);
    if (EqualsNoCase(text.substr(pos, name.size()), name)) {
      pos += name.size();
      month = m + 1;
      return true;
    }
  }
  return false;
}

// Rewrites the pattern so that Format and Parse never meet %y, %D or %F: "%d.%m.%y" becomes
// "%d.%m.%Y", so a two-digit year is written and read as %Y.
std::string Widen(std::string pattern) {
  // Expand the composite forms first so every field is handled alike.
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      const char c = pattern[i + 1];
      if (c == 'y')
        out += "%Y";
      else if (c == 'D')
        out += "%m/%d/%Y";
      else if (c == 'F')
        out += "%Y-%m-%d";
      else if (c == 'E' || c == 'O') {  // alternative-era modifiers: take the plain field
        ++i;
        continue;
      } else {
        // Any other field, and %% as a pair, is copied as is. Copying the pair keeps the character
        // after %% from being taken as a field.
        out += pattern[i];
        out += c;
      }
      ++i;
    } else {
      // A lone % at the very end also lands here and stays a literal.
      out += pattern[i];
    }
  }
  return out;
}

// Zero-padded to at least two characters: 7 gives "07", and 123 stays "123".
std::string TwoDigits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

// Gregorian leap rule: 2000 and 2024 are leap years and 1900 is not, so 29 February 1900 is
// refused. Years run from 1 to 9999 only.
bool IsValidDate(const Date& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= days;
}

// Widening happens once here, so Pattern() returns the widened form, not the text given.
ShortDateFormat::ShortDateFormat(std::string pattern) : pattern_(Widen(std::move(pattern))) {}

// Built from the locale on the first call and kept for the life of the process, so a later change
// of locale is not seen.
const ShortDateFormat& ShortDateFormat::Current() {
  static const ShortDateFormat format = FromLocale();
  return format;
}

std::string ShortDateFormat::Format(const Date& date) const {
  std::string out;
  for (size_t i = 0; i < pattern_.size(); ++i) {
    if (pattern_[i] != '%' || i + 1 >= pattern_.size()) {
      out += pattern_[i];
      continue;
    }
    switch (pattern_[++i]) {
      case 'd': out += TwoDigits(date.day); break;
      case 'e':
        // %e pads with a space instead of a zero: day 5 gives " 5". Parse reads it back because
        // ReadNumber skips leading spaces.
        if (date.day < 10) out += ' ';
        out += std::to_string(date.day);
        break;
      case 'm': out += TwoDigits(date.month); break;
      case 'Y': {
        char buffer[16];
        // Year 7 gives "0007"; a year of five digits is written whole.
        std::snprintf(buffer, sizeof buffer, "%04d", date.year);
        out += buffer;
        break;
      }
      // The month must be 1 to 12 here, since it indexes kMonthNames directly.
      case 'b': out += std::string(kMonthNames[date.month - 1]).substr(0, 3); break;
      case 'B': out += kMonthNames[date.month - 1]; break;
      case '%': out += '%'; break;
      default: break;  // fields a date has no value for are left out
    }
  }
  return out;
}

std::optional<Date> ShortDateFormat::Parse(std::string_view text) const {
  text = TrimBlanks(text);
  // Walks the pattern and the trimmed text side by side: each literal must match the next
  // character exactly, and each field reads from the current position. A field the pattern never
  // sets stays 0, which IsValidDate refuses.
  Date date{0, 0, 0};
  size_t pos = 0;
  for (size_t i = 0; i < pattern_.size(); ++i) {
    if (pattern_[i] != '%' || i + 1 >= pattern_.size()) {
      if (pos >= text.size() || text[pos] != pattern_[i]) return std::nullopt;
      ++pos;
      continue;
    }
    bool ok = true;
    switch (pattern_[++i]) {
      case 'd':
      case 'e': ok = ReadNumber(text, pos, 2, date.day); break;
      case 'm': ok = ReadNumber(text, pos, 2, date.month); break;
      case 'Y': ok = ReadNumber(text, pos, 4, date.year); break;
      case 'b': ok = ReadMonthName(text, pos, false, date.month); break;
      case 'B': ok = ReadMonthName(text, pos, true, date.month); break;
      case '%': ok = pos < text.size() && text[pos++] == '%'; break;
      // Fields with no date value consume no text.
      default: break;
    }
    if (!ok) return std::nullopt;
  }
  // Trace: pattern "%d.%m.%Y" and text " 07.03.2024 " trims to "07.03.2024", reads 7, 3 and 2024,
  // and ends with pos at the end, giving 7 March 2024. "07.03.20245" stops with "5" unread and is
  // refused, as is "31.02.2024".
  if (pos != text.size() || !IsValidDate(date)) return std::nullopt;
  return date;
}

std::string Iso8601(const LocalTime& t) {
  // Sign and magnitude are split so the minutes stay positive: an offset of -330 becomes "-05:30",
  // and 60 becomes "+01:00".
  const int offset = t.utcOffsetMinutes < 0 ? -t.utcOffsetMinutes : t.utcOffsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.date.year, t.date.month, t.date.day,
                t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

Date ParseDateOrToday(const ShortDateFormat& format, std::string_view text) {
  // Any text Parse refuses, the empty text among them, gives today's date.
  const auto date = format.Parse(text);
  return date ? *date : Today();
}

}  // namespace varnock
