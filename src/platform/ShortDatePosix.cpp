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

ShortDateFormat ShortDateFormat::FromLocale() {
  const char* fmt = nl_langinfo(D_FMT);
  return ShortDateFormat((fmt && *fmt) ? fmt : "%m/%d/%Y");
}

}  // namespace varnock
