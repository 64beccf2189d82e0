// Today's date and the user's short date pattern, Win32 form.
#include "platform/LocalePicture.h"
#include "platform/ShortDate.h"
#include "platform/Win32Text.h"

namespace varnock {

Date Today() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return Date{local.wYear, local.wMonth, local.wDay};
}

LocalTime LocalNow() {
  // The offset is what the two clocks of one moment differ by, so that it
  // holds summer time as the zone has it now.
  SYSTEMTIME utc{};
  ::GetSystemTime(&utc);
  SYSTEMTIME local{};
  FILETIME utcFile{}, localFile{};
  ::SystemTimeToFileTime(&utc, &utcFile);
  ::FileTimeToLocalFileTime(&utcFile, &localFile);
  ::FileTimeToSystemTime(&localFile, &local);
  const auto ticks = [](const FILETIME& t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  const long long minutes = (ticks(localFile) - ticks(utcFile)) / (10'000'000LL * 60);
  return LocalTime{Date{local.wYear, local.wMonth, local.wDay}, local.wHour, local.wMinute, local.wSecond,
                   static_cast<int>(minutes)};
}

ShortDateFormat ShortDateFormat::FromLocale() {
  wchar_t picture[128] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 128) > 0) {
    const std::string pattern = StrftimeFromLocalePicture(Utf8From(picture));
    if (!pattern.empty()) return ShortDateFormat(pattern);
  }
  return ShortDateFormat("%m/%d/%Y");
}

}  // namespace varnock
