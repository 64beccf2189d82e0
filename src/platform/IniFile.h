// INI files with the profile rules every Varnock INI file follows:
// section and key names match without regard to the case of A..Z; a value
// comes back without the blanks around it and without one enclosing pair of
// matching quotes, at most 2047 bytes; the first matching section and key
// count. A write replaces the key's value in place or adds the key at the end
// of its section (a missing section goes to the end of the file); every line
// it does not touch stays byte for byte, and the file on disk is always
// either the old one or the new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace varnock {

inline constexpr size_t kIniValueLimit = 2047;
// Larger files are not INI files of ours; reading one gives the defaults.
inline constexpr size_t kIniFileLimit = 16 * 1024 * 1024;

class IniFile {
 public:
  // Reads the file now; a missing or unreadable file reads as empty.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // Decimal, "0x"/"0X" hex (text longer than two characters), or a whole
  // integer with leading blanks, a sign and "$" or "x" before hex digits.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;

  // Each write goes to disk at once. Throws FileError "Unable to write to
  // <path>" and leaves the old file intact. Line breaks inside a value
  // would split it into lines of their own, so they are written as blanks.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // Writes between BeginBatch and Commit change the file in memory only,
  // starting from the file as it is at BeginBatch; Commit puts them on disk
  // in one atomic write, byte for byte what the writes one by one would have
  // left. A failure (reading at BeginBatch, writing at Commit) throws
  // "Unable to write to <path>" and leaves the old file whole. Without a
  // Commit nothing is written.
  void BeginBatch();
  void Commit();

  // The integer rule alone, for tests and other callers.
  static bool ParseInteger(std::string_view text, int& value);

 private:
  struct Line {
    std::string text;
    std::string end;  // the line's own terminator, kept as read
  };
  static std::vector<Line> Parse(std::string_view content);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  // The file's lines as they are on disk now; throws the write failure.
  std::vector<Line> CurrentLines() const;
  static void ApplyWrite(std::vector<Line>& lines, std::string_view section, std::string_view key,
                         std::string_view value);
  void Store(std::vector<Line> lines);

  std::string path_;
  std::vector<Line> lines_;
  bool batching_ = false;
  std::vector<Line> batch_;
};

// Trims blanks and one pair of matching enclosing quotes, then cuts to the
// 2047-byte limit: what a stored value reads back as.
std::string IniValueAsRead(std::string_view stored);

}  // namespace varnock
