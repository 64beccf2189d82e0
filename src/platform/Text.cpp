// 8-bit text helpers.
#include "platform/Text.h"

#include "platform/CodePage.h"

namespace varnock {

LineList SplitLines(std::string_view text) {
  // Worked: "a\r\n\nb\r" gives "a", "", "b". CR LF counts once, the LF after it starts an empty
  // line, and the last CR adds nothing.
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  LineList lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Skipping the LF keeps CR LF one break rather than a break followed by an empty line.
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only bytes after the last break make a last line, so text ending in a break gives no empty
  // line.
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

LineList TextFileLines(std::string_view bytes) {
  // Splits as SplitLines does, but a NUL is kept as a cell and only 0x1A ends the text:
  // "ab\x1A\r\nxyz" gives just "ab".
  if (const size_t end = bytes.find('\x1A'); end != std::string_view::npos) bytes = bytes.substr(0, end);
  LineList lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::string JoinLinesCrLf(const LineList& lines) {
  // Reserves exactly the final size, each line plus two bytes; an empty list gives an empty
  // string. After SplitLines, "a\nb" comes back as "a\r\nb\r\n".
  size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string NormalizeLineEnds(std::string_view text) {
  if (auto nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only CR followed by LF collapses into one break; LF followed by CR is two breaks, so
    // "a\n\rb" gives "a\r\n\r\nb".
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Bytes 0x80 and above never change, so UTF-8 sequences pass through AsciiLower and EqualsNoCase
// untouched.
static char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The result views the caller's buffer, so it is valid only while that text lives. CR and LF at
// the ends stay.
std::string_view TrimBlanks(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Unlike SplitLines, nothing ends at a NUL and a final break is replaced too: "a\r\n\nb\n" with "
// " gives "a  b ".
std::string ReplaceLineEnds(std::string_view text, std::string_view replacement) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      result += c;
      continue;
    }
    result.append(replacement);
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return result;
}

std::string ReplaceAllText(std::string_view text, std::string_view search, std::string_view replacement) {
  // An empty search is returned as is: find would match it at the same position forever, and the
  // loop would never move forward.
  if (search.empty() || text.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (;;) {
    const size_t hit = text.find(search, from);
    if (hit == std::string_view::npos) break;
    result.append(text, from, hit - from);
    result.append(replacement);
    // Searching resumes after the match, so matches never overlap: replacing "aa" with "b" in
    // "aaa" gives "ba".
    from = hit + search.size();
  }
  result.append(text, from);
  return result;
}

std::string EndSentence(std::string text) {
  // An empty text becomes ".".
  if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?')) text += '.';
  return text;
}

std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many) {
  // Only exactly 1 takes the singular, so 0 gives "0 lines".
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
  };
  for (size_t i = 0; i < text.size();) {
    // Each step takes one whole character as FirstUtf8Character splits it, so a byte inside a
    // multi-byte character is never judged alone.
    const std::string character = FirstUtf8Character(text.substr(i));
    i += character.size();
    const auto byte = static_cast<unsigned char>(character[0]);
    // A longer character counts as a control only when it is C2 followed by 0x80 to 0x9F, which is
    // U+0080 to U+009F. ESC then "[31m" shows as "\x1B[31m".
    const bool control = character.size() == 1
                             // A terminal that takes bytes for one of the 8-bit pages obeys a
                             // lone 0x9B as ESC "["; one that reads UTF-8 the same in U+009B.
                             ? byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)
                             : byte == 0xC2 && (static_cast<unsigned char>(character[1]) & 0xE0) == 0x80;
    // Every byte of a control is escaped, so U+009B shows as "\xC2\x9B"; other characters are
    // copied whole.
    if (control)
      for (const char c : character) escape(static_cast<unsigned char>(c));
    else
      shown += character;
  }
  return shown;
}

}  // namespace varnock
