// A locale's date picture as a strftime-style pattern.
#include "platform/LocalePicture.h"

#include <cctype>

namespace varnock {
namespace {

void AddLiteral(std::string& out, char c) {
  if (c == '%') out += '%';
  out += c;
}

bool IsField(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '\''; }

}  // namespace

std::string StrftimeFromLocalePicture(std::string_view picture) {
  std::string out;
  bool anyField = false;
  size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // Quoted text is literal; a doubled quote, inside or out, is a quote.
      ++i;
      if (i < picture.size() && picture[i] == '\'') {
        out += '\'';
        ++i;
        continue;
      }
      while (i < picture.size()) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        AddLiteral(out, picture[i++]);
      }
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    bool dropped = false;
    switch (c) {
      case 'd':
        if (run <= 2)
          out += "%d";
        else
          dropped = true;  // ddd, dddd: the weekday
        break;
      case 'M': out += run <= 2 ? "%m" : run == 3 ? "%b" : "%B"; break;
      case 'y': out += "%Y"; break;
      case 'g': dropped = true; break;  // the era
      default:
        for (size_t k = 0; k < run; ++k) AddLiteral(out, c);
        continue;
    }
    if (dropped) {
      while (i < picture.size() && !IsField(picture[i])) ++i;
    } else {
      anyField = true;
    }
  }
  return anyField ? out : std::string();
}

}  // namespace varnock
