// Today's date and the locale's short date pattern, POSIX form.
#include <langinfo.h>

#include <ctime>

#include "platform/ShortDate.h"

namespace varnock {

Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalTime{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min,
                   // A leap second is shown as the second before it.
                   local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(local.tm_gmtoff / 60)};
}

ShortDateFormat ShortDateFormat::FromLocale() {
  const char* fmt = nl_langinfo(D_FMT);
  return ShortDateFormat((fmt && *fmt) ? fmt : "%m/%d/%Y");
}

}  // namespace varnock
