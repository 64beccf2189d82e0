// INI profile reading and atomic writing.
#include "platform/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/File.h"
#include "platform/Text.h"

namespace varnock {
namespace {

bool IsSectionLine(std::string_view text, std::string_view& name) {
  text = TrimBlanks(text);
  if (text.empty() || text.front() != '[') return false;
  text.remove_prefix(1);
  const auto close = text.find(']');
  name = TrimBlanks(close == std::string_view::npos ? text : text.substr(0, close));
  return true;
}

bool IsKeyLine(std::string_view text, std::string_view& key, std::string_view& value) {
  const std::string_view trimmed = TrimBlanks(text);
  if (trimmed.empty() || trimmed.front() == ';') return false;
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(text.substr(0, eq));
  value = text.substr(eq + 1);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string WriteFailure(const std::string& path) { return "Unable to write to " + path; }

}  // namespace

std::string IniValueAsRead(std::string_view stored) {
  std::string_view v = TrimBlanks(stored);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.size() > kIniValueLimit) v = v.substr(0, kIniValueLimit);
  return std::string(v);
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
  try {
    lines_ = Parse(ReadWholeFile(path_, kIniFileLimit));
  } catch (const FileError&) {
    // A file that cannot be read holds no keys: every read gives its default.
  }
}

std::vector<IniFile::Line> IniFile::Parse(std::string_view content) {
  std::vector<Line> lines;
  size_t start = 0;
  const size_t n = content.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = content[i];
    if (c != '\r' && c != '\n') continue;
    const bool crlf = c == '\r' && i + 1 < n && content[i + 1] == '\n';
    lines.push_back({std::string(content.substr(start, i - start)), crlf ? "\r\n" : std::string(1, c)});
    if (crlf) ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back({std::string(content.substr(start)), ""});
  return lines;
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  bool inSection = false;
  for (const Line& line : lines_) {
    std::string_view name, k, v;
    if (IsSectionLine(line.text, name)) {
      // Only the first section of that name counts.
      if (inSection) return nullptr;
      inSection = EqualsNoCase(name, section);
    } else if (inSection && IsKeyLine(line.text, k, v) && EqualsNoCase(k, key)) {
      return &line;
    }
  }
  return nullptr;
}

bool IniFile::HasSection(std::string_view section) const {
  section = TrimBlanks(section);
  for (const Line& line : lines_) {
    std::string_view name;
    if (IsSectionLine(line.text, name) && EqualsNoCase(name, section)) return true;
  }
  return false;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const { return FindKey(section, key) != nullptr; }

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Line* line = FindKey(section, key);
  if (!line) return std::string(def);
  std::string_view k, v;
  IsKeyLine(line->text, k, v);
  return IniValueAsRead(v);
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
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (magnitude > (hex ? 0xFFFFFFFFull : 0x80000000ull)) return false;
  }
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

std::vector<IniFile::Line> IniFile::CurrentLines() const {
  try {
    // Start from the file as it is now, so another writer's keys survive.
    if (FileExists(path_)) return Parse(ReadWholeFile(path_, kIniFileLimit));
    if (FolderExists(path_)) throw FileError(WriteFailure(path_), EISDIR);
  } catch (const FileError& e) {
    throw FileError(WriteFailure(path_), e.SystemError());
  }
  return {};
}

void IniFile::ApplyWrite(std::vector<Line>& lines, std::string_view section, std::string_view key,
                         std::string_view value) {
  std::string cleanValue(value);
  for (char& c : cleanValue)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string newLine = std::string(TrimBlanks(key)) + "=" + cleanValue;
  const std::string_view wantSection = TrimBlanks(section);
  const std::string_view wantKey = TrimBlanks(key);

  int sectionAt = -1;   // the section's header line
  int lastFilled = -1;  // its last non-blank line
  bool done = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    std::string_view name, k, v;
    if (IsSectionLine(lines[i].text, name)) {
      if (sectionAt >= 0) break;
      if (EqualsNoCase(name, wantSection)) sectionAt = lastFilled = static_cast<int>(i);
    } else if (sectionAt >= 0) {
      if (IsKeyLine(lines[i].text, k, v) && EqualsNoCase(k, wantKey)) {
        lines[i] = Line{newLine, "\r\n"};
        done = true;
      } else if (!TrimBlanks(lines[i].text).empty()) {
        lastFilled = static_cast<int>(i);
      }
    }
  }
  if (!done) {
    if (sectionAt >= 0) {
      Line& before = lines[static_cast<size_t>(lastFilled)];
      if (before.end.empty()) before.end = "\r\n";
      lines.insert(lines.begin() + lastFilled + 1, Line{newLine, "\r\n"});
    } else {
      if (!lines.empty()) {
        if (lines.back().end.empty()) lines.back().end = "\r\n";
        if (!TrimBlanks(lines.back().text).empty()) lines.push_back({"", "\r\n"});
      }
      lines.push_back({"[" + std::string(wantSection) + "]", "\r\n"});
      lines.push_back({newLine, "\r\n"});
    }
  }
}

void IniFile::Store(std::vector<Line> lines) {
  std::string content;
  for (const Line& line : lines) content += line.text + line.end;
  WriteFileAtomically(path_, content, WriteFailure(path_));
  lines_ = std::move(lines);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (batching_) {
    ApplyWrite(batch_, section, key, value);
    return;
  }
  std::vector<Line> lines = CurrentLines();
  ApplyWrite(lines, section, key, value);
  Store(std::move(lines));
}

void IniFile::BeginBatch() {
  batch_ = CurrentLines();
  batching_ = true;
}

void IniFile::Commit() {
  if (!batching_) return;
  batching_ = false;
  Store(std::move(batch_));
  batch_.clear();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace varnock
