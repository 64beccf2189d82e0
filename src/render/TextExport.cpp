// Text through the DOS screen's characters, as UTF-8 and as a web page.
#include "render/TextExport.h"

#include <algorithm>

#include "platform/Text.h"

namespace varnock {
namespace {

// What an editor would take for the ends of lines and for tab stops keeps
// its meaning; every other control byte shows as its glyph.
char16_t ExportCharacter(CodePage page, unsigned char byte) {
  if (byte == '\t' || byte == '\r' || byte == '\n') return byte;
  return ScreenCharacter(page, byte);
}

// Written once, as the page's head: silver on black as the previews; the
// line as high as the font, so that the box and block characters of one row
// meet those of the next; monospaced fonts that hold those characters. A
// character is as wide as its font's advance rounded down to a whole pixel:
// at a fractional advance two blocks side by side share a pixel that each
// inks in part, a darker seam between columns, where now they overlap. A
// browser that cannot round ignores the rule and keeps the font's advance.
constexpr std::u16string_view kPageHead =
    u"<!DOCTYPE html>\n"
    u"<html>\n"
    u"<head>\n"
    u"<meta charset=\"utf-8\">\n"
    u"<meta name=\"viewport\" content=\"width=device-width\">\n"
    u"<title>";
constexpr std::u16string_view kPageStyle =
    u"</title>\n"
    u"<style>\n"
    u"html, body { margin: 0; background: #000000; }\n"
    u"pre {\n"
    u"  margin: 0;\n"
    u"  padding: 16px;\n"
    u"  color: #c0c0c0;\n"
    u"  background: #000000;\n"
    u"  font-family: \"DejaVu Sans Mono\", Consolas, \"Lucida Console\", Menlo, \"Courier New\", monospace;\n"
    u"  font-size: 16px;\n"
    u"  line-height: 16px;\n"
    u"  tab-size: 8;\n"
    u"  letter-spacing: calc(round(down, 1ch, 1px) - 1ch);\n"
    u"  font-variant-ligatures: none;\n"
    u"}\n"
    u"a { color: inherit; }\n"
    u"</style>\n"
    u"</head>\n"
    u"<body>\n"
    // The parser drops one line break right after <pre>: this one, so that
    // an empty first line of the text stays.
    u"<pre>\n";
constexpr std::u16string_view kPageEnd =
    u"</pre>\n"
    u"</body>\n"
    u"</html>\n";

void AppendEscaped(std::u16string& out, char16_t unit) {
  switch (unit) {
    case u'&': out += u"&amp;"; break;
    case u'<': out += u"&lt;"; break;
    case u'>': out += u"&gt;"; break;
    case u'"': out += u"&quot;"; break;
    case u'\'': out += u"&#39;"; break;
    // A page holds no NUL; the screen shows a blank cell.
    case u'\0': out += u' '; break;
    default: out += unit;
  }
}

void AppendEscapedBytes(std::u16string& out, std::string_view bytes, CodePage page) {
  for (const char byte : bytes) AppendEscaped(out, ExportCharacter(page, static_cast<unsigned char>(byte)));
}

bool IsAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Printable ASCII but what cannot stand in an address unescaped; the bytes
// above 0x7F are box art or letters of the page, which end a link too.
bool IsLinkByte(char c) {
  constexpr std::string_view kNever = "\"<>\\^`{|}";
  return c > ' ' && c < '\x7F' && kNever.find(c) == std::string_view::npos;
}

// The link that starts at `at` of `line`, as the bytes it spans; empty when
// none starts there. `bare` says it began "www.".
std::string_view LinkAt(std::string_view line, size_t at, bool& bare) {
  // Inside a word ("xhttp://", "awww.") nothing starts.
  if (at > 0 &&
      (IsAsciiAlphanumeric(line[at - 1]) || std::string_view(".-_@/").find(line[at - 1]) != std::string_view::npos))
    return {};
  size_t prefix = 0;
  for (const std::string_view start :
       {std::string_view("http://"), std::string_view("https://"), std::string_view("www.")})
    if (EqualsNoCase(line.substr(at, start.size()), start)) prefix = start.size();
  if (prefix == 0) return {};
  bare = prefix == 4;
  size_t end = at + prefix;
  while (end < line.size() && IsLinkByte(line[end])) ++end;
  // A sentence's full stop, a closing bracket or quote after an address
  // belong to the sentence.
  const auto count = [&](char c) {
    const std::string_view span = line.substr(at, end - at);
    return std::count(span.begin(), span.end(), c);
  };
  while (end > at + prefix) {
    const char last = line[end - 1];
    const bool unbalanced = (last == ')' && count(')') > count('(')) || (last == ']' && count(']') > count('['));
    if (!unbalanced && std::string_view(".,:;!?'*").find(last) == std::string_view::npos) break;
    --end;
  }
  if (end == at + prefix) return {};
  return line.substr(at, end - at);
}

void AppendLine(std::u16string& out, std::string_view line, CodePage page) {
  size_t plain = 0;
  for (size_t at = 0; at < line.size();) {
    bool bare = false;
    const std::string_view link = LinkAt(line, at, bare);
    if (link.empty()) {
      ++at;
      continue;
    }
    AppendEscapedBytes(out, line.substr(plain, at - plain), page);
    out += u"<a href=\"";
    if (bare) out += u"http://";
    AppendEscapedBytes(out, link, page);
    out += u"\">";
    AppendEscapedBytes(out, link, page);
    out += u"</a>";
    at += link.size();
    plain = at;
  }
  AppendEscapedBytes(out, line.substr(plain), page);
}

}  // namespace

std::string ScreenTextUtf8(std::string_view bytes, CodePage page) {
  std::u16string text(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) text[i] = ExportCharacter(page, static_cast<unsigned char>(bytes[i]));
  return Utf16ToUtf8(text, '?');
}

std::string ScreenTextHtml(std::string_view bytes, CodePage page, std::string_view title) {
  std::u16string html(kPageHead);
  for (const char16_t unit : Utf8ToUtf16(EscapeControlCharacters(title), u'?')) AppendEscaped(html, unit);
  html += kPageStyle;
  for (const std::string& line : TextFileLines(bytes)) {
    AppendLine(html, line, page);
    html += u'\n';
  }
  html += kPageEnd;
  return Utf16ToUtf8(html, '?');
}

std::string ExportText(TextExport format, std::string_view bytes, CodePage page, std::string_view title) {
  return format == TextExport::Html ? ScreenTextHtml(bytes, page, title) : ScreenTextUtf8(bytes, page);
}

const char* ExportSuffix(TextExport format) { return format == TextExport::Html ? "html" : "txt"; }

}  // namespace varnock
