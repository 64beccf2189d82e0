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

// Adds the quoted text from picture[i] on, up to its closing quote, as
// literal characters, a doubled quote as one; returns where the picture
// goes on after it.
size_t AddQuoted(std::string_view picture, size_t i, std::string& out) {
  while (i < picture.size()) {
    if (picture[i] == '\'') {
      if (i + 1 < picture.size() && picture[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      return i + 1;
    }
    AddLiteral(out, picture[i++]);
  }
  return i;
}

enum class RunKind { kField, kDropped, kLiteral };

// Adds what a run of `run` letters `c` stands for: a field, nothing for a
// field the pattern drops, or the letters themselves when they name no
// field.
RunKind AddRun(char c, size_t run, std::string& out) {
  switch (c) {
    case 'd':
      if (run > 2) return RunKind::kDropped;  // ddd, dddd: the weekday
      out += "%d";
      return RunKind::kField;
    case 'M': out += run <= 2 ? "%m" : run == 3 ? "%b" : "%B"; return RunKind::kField;
    case 'y': out += "%Y"; return RunKind::kField;
    case 'g': return RunKind::kDropped;  // the era
    default:
      for (size_t k = 0; k < run; ++k) AddLiteral(out, c);
      return RunKind::kLiteral;
  }
}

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
      i = AddQuoted(picture, i, out);
      continue;
    }
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    i += run;
    switch (AddRun(c, run, out)) {
      case RunKind::kField: anyField = true; break;
      case RunKind::kDropped:
        // What stood between the dropped field and the next goes with it.
        while (i < picture.size() && !IsField(picture[i])) ++i;
        break;
      case RunKind::kLiteral: break;
    }
  }
  return anyField ? out : std::string();
}

}  // namespace varnock
