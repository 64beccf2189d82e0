// INI profile reading and atomic writing.
#include "platform/IniFile.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "platform/Replacement.h"
#include "platform/Text.h"

namespace varnock {
namespace {

bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

bool IsSectionLine(std::string_view text, std::string_view& name) {
  text = TrimIniBlanks(text);
  if (text.empty() || text.front() != '[') return false;
  // The name runs to the last "]": "[a]b]" names "a]b". Without one, the
  // line is a key like any other.
  const auto close = text.rfind(']');
  if (close == std::string_view::npos) return false;
  name = TrimIniBlanks(text.substr(1, close - 1));
  return true;
}

// Any other non-blank line is a key; `hasValue` tells whether it holds "=".
bool IsKeyLine(std::string_view text, std::string_view& key, std::string_view& value, bool& hasValue) {
  text = TrimIniBlanks(text);
  if (text.empty()) return false;
  const auto eq = text.find('=');
  hasValue = eq != std::string_view::npos;
  key = TrimIniBlanks(text.substr(0, eq));
  value = hasValue ? text.substr(eq + 1) : std::string_view();
  return true;
}

bool IsKeyLine(std::string_view text, std::string_view& key) {
  std::string_view value;
  bool hasValue = false;
  return IsKeyLine(text, key, value, hasValue);
}

// The bytes of one code unit of the file's encoding.
size_t UnitSize(TextFileEncoding encoding) { return IsUtf16(encoding) ? 2 : 1; }

// The code unit at `i` of `bytes` as an ASCII character, or 0x80 for one
// that is none. Line ends, blanks and "=" are single ASCII code units in
// every encoding, and no other code unit matches them.
char AsciiUnit(TextFileEncoding encoding, std::string_view bytes, size_t i) {
  switch (encoding) {
    case TextFileEncoding::Utf16Le: return bytes[i + 1] == '\0' ? bytes[i] : '\x80';
    case TextFileEncoding::Utf16Be: return bytes[i] == '\0' ? bytes[i + 1] : '\x80';
    case TextFileEncoding::Ansi:
    case TextFileEncoding::Utf8: break;
  }
  return bytes[i];
}

// The bytes of the key name in a line as the file holds it, blanks around
// it left out.
std::string_view RawKeyName(TextFileEncoding encoding, std::string_view raw) {
  const size_t unit = UnitSize(encoding);
  const auto ascii = [&](size_t i) { return AsciiUnit(encoding, raw, i); };
  size_t start = 0;
  while (start + unit <= raw.size() && IsIniBlank(ascii(start))) start += unit;
  size_t end = start;
  while (end + unit <= raw.size() && ascii(end) != '=') end += unit;
  while (end >= start + unit && IsIniBlank(ascii(end - unit))) end -= unit;
  return raw.substr(start, end - start);
}

// A section or key name of the file matches a name asked for up to a NUL
// it holds, as the profile functions compare: "[a\0b]" is section "a".
bool NameMatches(std::string_view inFile, std::string_view asked) {
  return EqualsNoCase(inFile.substr(0, inFile.find('\0')), asked);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string WriteFailure(const std::string& path) { return "Unable to write to " + path; }

// The value of `digits`, decimal or (`hex`) hexadecimal; false when one of
// them is no digit, or the value passes 0xFFFFFFFF (hexadecimal) or
// 0x80000000 (decimal, the magnitude of INT_MIN).
bool ReadMagnitude(std::string_view digits, bool hex, std::uint64_t& magnitude) {
  magnitude = 0;
  for (const char c : digits) {
    const int digit = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (magnitude > (hex ? 0xFFFFFFFFull : 0x80000000ull)) return false;
  }
  return true;
}

}  // namespace

std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsIniBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsIniBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view IniAskedName(std::string_view name) { return TrimIniBlanks(name.substr(0, name.find('\0'))); }

std::string IniValueAsRead(std::string_view stored, size_t limit) {
  std::string_view v = TrimIniBlanks(stored);
  v = v.substr(0, v.find('\0'));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.size() > limit) v = v.substr(0, limit);
  return std::string(v);
}

std::string DefaultAsRead(std::string_view def, size_t limit) {
  def = def.substr(0, def.find('\0'));
  while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
  if (def.size() >= 2 && (def.front() == '"' || def.front() == '\'') && def.back() == def.front())
    def = def.substr(1, def.size() - 2);
  return std::string(def.substr(0, limit));
}

IniFile::IniFile(std::string path, size_t valueLimit, IniText text)
    : path_(std::move(path)), valueLimit_(valueLimit), text_(text) {
  file_.text = text_;
  try {
    file_ = Parse(ReadWholeFile(path_, kIniFileLimit), text_);
  } catch (const FileError&) {
    // A file that cannot be read holds no keys: every read gives its default.
  }
}

std::string IniFile::Lines::Decode(std::string_view raw) const {
  return text == IniText::Utf8 ? DecodeTextToUtf8(encoding, raw) : DecodeText(encoding, raw);
}

std::string IniFile::Lines::Encode(std::string_view lineText) const {
  return text == IniText::Utf8 ? EncodeUtf8Text(encoding, lineText) : EncodeText(encoding, lineText);
}

// A line that ended the file gets a line end before another follows it. A
// lone last byte of UTF-16 would pair with that end and shift every later
// code unit, so such a line is written afresh from what it reads as.
void IniFile::EndLine(Line& line, const Lines& file) {
  if (!line.end.empty()) return;
  line.end = "\r\n";
  if (IsUtf16(file.encoding) && line.raw.size() % 2 != 0) line.raw = file.Encode(line.text);
}

IniFile::Lines IniFile::Parse(std::string_view content, IniText text) {
  Lines file;
  file.text = text;
  size_t markLength = 0;
  file.encoding = DetectTextFileEncoding(content, markLength);
  content.remove_prefix(markLength);
  // Line ends are found in the file's code units (two bytes for UTF-16),
  // so each line decodes on its own and an untouched one is written back
  // as it came.
  const size_t unit = UnitSize(file.encoding);
  const size_t n = content.size();
  const auto lineEnd = [&](size_t i) {
    const char c = AsciiUnit(file.encoding, content, i);
    return c == '\r' || c == '\n' ? c : '\0';
  };
  const auto addLine = [&](size_t start, size_t length, std::string end) {
    const std::string_view raw = content.substr(start, length);
    file.lines.push_back({file.Decode(raw), std::move(end), std::string(raw)});
  };
  size_t start = 0;
  for (size_t i = 0; i + unit <= n; i += unit) {
    const char c = lineEnd(i);
    if (c == '\0') continue;
    const bool crlf = c == '\r' && i + 2 * unit <= n && lineEnd(i + unit) == '\n';
    addLine(start, i - start, crlf ? "\r\n" : std::string(1, c));
    if (crlf) i += unit;
    start = i + unit;
  }
  if (start < n) addLine(start, n - start, "");
  return file;
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
  section = IniAskedName(section);
  key = IniAskedName(key);
  // The keys before the first header make the first section named "".
  bool inSection = section.empty();
  for (const Line& line : file_.lines) {
    std::string_view name, k;
    if (IsSectionLine(line.text, name)) {
      // Only the first section of that name counts.
      if (inSection) return nullptr;
      inSection = NameMatches(name, section);
    } else if (inSection && IsKeyLine(line.text, k) && NameMatches(k, key)) {
      return &line;
    }
  }
  return nullptr;
}

bool IniFile::HasSection(std::string_view section) const {
  section = IniAskedName(section);
  for (const Line& line : file_.lines) {
    std::string_view name;
    if (IsSectionLine(line.text, name) && NameMatches(name, section)) return true;
  }
  return false;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  const Line* line = FindKey(section, key);
  return line && line->text.find('=') != std::string::npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Line* line = FindKey(section, key);
  if (!line) return DefaultAsRead(def, valueLimit_);
  std::string_view k, v;
  bool hasValue = false;
  IsKeyLine(line->text, k, v, hasValue);
  // The first key of the name counts even without a value to give.
  if (!hasValue) return DefaultAsRead(def, valueLimit_);
  return IniValueAsRead(v, valueLimit_);
}

bool IniFile::ParseInteger(std::string_view text, int& value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string converted = "$" + std::string(text.substr(2));
    return ParseInteger(converted, value);
  }
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  }
  if (i >= text.size()) return false;
  std::uint64_t magnitude = 0;
  if (!ReadMagnitude(text.substr(i), hex, magnitude)) return false;
  if (hex) {
    // Hexadecimal fills all 32 bits: $FFFFFFFF is -1.
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = ~bits + 1u;
    value = static_cast<int>(static_cast<std::int32_t>(bits));
    return true;
  }
  if (!negative && magnitude > static_cast<std::uint64_t>(INT_MAX)) return false;
  value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  int value = 0;
  return ParseInteger(ReadString(section, key, ""), value) ? value : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

IniFile::Lines IniFile::CurrentLines() const {
  try {
    // Start from the file as it is now, so another writer's keys survive.
    if (FileExists(path_)) return Parse(ReadWholeFile(path_, kIniFileLimit), text_);
    if (FolderExists(path_)) throw FileError(WriteFailure(path_), OsErrorFor(Fault::kIsFolder));
  } catch (const FileError& e) {
    throw FileError(WriteFailure(path_), e.Error());
  }
  Lines none;
  none.text = text_;
  return none;
}

void IniFile::ApplyWrite(Lines& file, std::string_view section, std::string_view key, std::string_view value) {
  std::string cleanValue(value);
  for (char& c : cleanValue)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string_view wantSection = IniAskedName(section);
  const std::string_view wantKey = IniAskedName(key);
  std::vector<Line>& lines = file.lines;
  const auto make = [&](std::string text) {
    std::string raw = file.Encode(text);
    return Line{std::move(text), "\r\n", std::move(raw)};
  };

  // The section's keys start after its header; those of "" at the top.
  bool inSection = wantSection.empty();
  bool haveSection = inSection;
  size_t insertAt = 0;  // after the section's last non-blank line
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k;
    if (IsSectionLine(lines[i].text, name)) {
      if (inSection) break;
      if (NameMatches(name, wantSection)) {
        inSection = haveSection = true;
        insertAt = i + 1;
      }
    } else if (inSection && IsKeyLine(lines[i].text, k)) {
      if (NameMatches(k, wantKey)) {
        // The key keeps its spelling in the file, and its bytes.
        Line replaced = make(std::string(k) + "=" + cleanValue);
        replaced.raw = std::string(RawKeyName(file.encoding, lines[i].raw)) + file.Encode("=" + cleanValue);
        lines[i] = std::move(replaced);
        return;
      }
      insertAt = i + 1;
    }
  }
  const std::string newLine = std::string(wantKey) + "=" + cleanValue;
  if (haveSection) {
    if (insertAt > 0) EndLine(lines[insertAt - 1], file);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), make(newLine));
    return;
  }
  if (!lines.empty()) {
    EndLine(lines.back(), file);
    if (!TrimIniBlanks(lines.back().text).empty()) lines.push_back(make(""));
  }
  lines.push_back(make("[" + std::string(wantSection) + "]"));
  lines.push_back(make(newLine));
}

void IniFile::Store(Lines file) {
  // A key written first into a file without a mark can start with the
  // bytes of one ("\xEF\xBB\xBF", or "\xFF\xFE" as Windows-1251 "яю"); at the
  // file's first byte they would turn the whole file into UTF-8 or UTF-16
  // on the next read. A blank line first keeps them a key's bytes.
  if (file.encoding == TextFileEncoding::Ansi && !file.lines.empty()) {
    size_t markLength = 0;
    if (DetectTextFileEncoding(file.lines.front().raw, markLength) != TextFileEncoding::Ansi)
      file.lines.insert(file.lines.begin(), Line{"", "\r\n", ""});
  }
  std::string content(ByteOrderMark(file.encoding));
  for (const Line& line : file.lines) content += line.raw + file.Encode(line.end);
  WriteFileAtomically(path_, content, WriteFailure(path_));
  file_ = std::move(file);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (batching_) {
    ApplyWrite(batch_, section, key, value);
    return;
  }
  Lines file = CurrentLines();
  ApplyWrite(file, section, key, value);
  Store(std::move(file));
}

void IniFile::BeginBatch() {
  batch_ = CurrentLines();
  batching_ = true;
}

bool IniFile::BatchFits(TextFileEncoding encoding) const {
  Lines other;
  other.encoding = encoding;
  other.text = batch_.text;
  for (const Line& line : batch_.lines)
    if (other.Decode(other.Encode(line.text)) != line.text) return false;
  return true;
}

void IniFile::SetBatchEncoding(TextFileEncoding encoding) {
  if (!batching_ || batch_.encoding == encoding) return;
  batch_.encoding = encoding;
  for (Line& line : batch_.lines) line.raw = batch_.Encode(line.text);
}

void IniFile::Commit() {
  if (!batching_) return;
  batching_ = false;
  Store(std::move(batch_));
  batch_ = {};
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace varnock
