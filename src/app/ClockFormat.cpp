// Clock and date texts through the C library's locale, which the entry
// takes from the environment at start.
#include "app/ClockFormat.h"

#include <langinfo.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>

namespace varnock {
namespace {

std::string Strftime(const char* pattern, const std::tm& local) {
  std::array<char, 256> buffer{};
  const size_t length = std::strftime(buffer.data(), buffer.size(), pattern, &local);
  return std::string(buffer.data(), length);
}

std::string TwoDigits(int value) {
  std::array<char, 8> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%02d", value);
  return buffer.data();
}

}  // namespace

std::string LocaleTimeSeparator() {
  // The text between the hours and minutes fields of T_FMT ("%H:%M:%S",
  // "%H.%M.%S", "%T" = "%H:%M:%S").
  std::string_view format = nl_langinfo(T_FMT);
  const size_t hours = format.find_first_of("HIkl");
  if (hours != std::string_view::npos && hours > 0 && format[hours - 1] == '%') {
    const size_t minutes = format.find("%M", hours + 1);
    if (minutes != std::string_view::npos && minutes > hours + 1) {
      std::string separator(format.substr(hours + 1, minutes - hours - 1));
      if (!separator.empty()) {
        return separator;
      }
    }
  }
  return ":";
}

std::string ClockText(const std::tm& local) {
  const std::string separator = LocaleTimeSeparator();
  return TwoDigits(local.tm_hour) + separator + TwoDigits(local.tm_min) + separator + TwoDigits(local.tm_sec);
}

std::string DateText(const std::tm& local) {
  return Strftime("%a, ", local) + TwoDigits(local.tm_mday) + Strftime(" %B %Y", local);
}

}  // namespace varnock
