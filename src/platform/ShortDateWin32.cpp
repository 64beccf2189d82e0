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

ShortDateFormat ShortDateFormat::FromLocale() {
  wchar_t picture[128] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 128) > 0) {
    const std::string pattern = StrftimeFromLocalePicture(Utf8From(picture));
    if (!pattern.empty()) return ShortDateFormat(pattern);
  }
  return ShortDateFormat("%m/%d/%Y");
}

}  // namespace varnock
