// Today's date and the user's short date pattern, Win32 form.
#include <cctype>

#include "platform/ShortDate.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

// The user's picture (d, dd, M, MM, y, yy, yyyy, MMM, MMMM, quoted literals)
// in the strftime style ShortDateFormat takes. A day or month without its
// leading zero has no such field: it is written with one, which reads back
// the same. Weekday names and eras, which a date alone cannot fill, are
// left out with the separators that follow them.
std::string StrftimeFromPicture(const std::string& picture) {
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // '' is a quote; anything else up to the closing quote is literal.
      const size_t end = picture.find('\'', i + 1);
      if (end == i + 1) {
        out += '\'';
        i += 2;
        continue;
      }
      const std::string literal = picture.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      for (const char l : literal) out += l == '%' ? std::string("%%") : std::string(1, l);
      i = end == std::string::npos ? picture.size() : end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    switch (c) {
      case 'd':
        if (run <= 2) out += "%d";
        break;  // ddd, dddd: the weekday
      case 'M': out += run <= 2 ? "%m" : run == 3 ? "%b" : "%B"; break;
      case 'y': out += "%Y"; break;
      case 'g': break;  // the era
      case '%': out += std::string(2 * run, '%'); break;
      default: out += std::string(run, c); break;
    }
    i += run;
    if ((c == 'd' && run > 2) || c == 'g') {
      while (i < picture.size() && picture[i] != '\'' && !std::isalpha(static_cast<unsigned char>(picture[i]))) ++i;
    }
  }
  return out;
}

}  // namespace

Date Today() {
  SYSTEMTIME local{};
  ::GetLocalTime(&local);
  return Date{local.wYear, local.wMonth, local.wDay};
}

ShortDateFormat ShortDateFormat::FromLocale() {
  wchar_t picture[128] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, picture, 128) > 0) {
    const std::string pattern = StrftimeFromPicture(Utf8From(picture));
    if (pattern.find('%') != std::string::npos) return ShortDateFormat(pattern);
  }
  return ShortDateFormat("%m/%d/%Y");
}

}  // namespace varnock
