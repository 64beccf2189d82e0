// INI files with the profile rules every Varnock INI file follows:
// - a line whose first non-blank is "[" and that holds a "]" opens a
//   section, named by what stands between the "[" and the last "]" (less
//   the blanks around it); any other non-blank line is a key (";" lines
//   too), with a value after its first "=" or none without one;
// - keys before the first section header belong to the section named "";
//   a header "[]" also names "", but only the first section of a name
//   counts, so its keys are never found;
// - section and key names match without regard to the case of A..Z, and a
//   name in the file that holds a NUL matches up to it ("[a<NUL>b]" is
//   section "a", as the system reads it), and a name asked for or written
//   ends at its first NUL, as in the system's calls; a value comes back without the
//   blanks (space, tab, VT, FF, 0x1A) around it, up to a NUL, without one
//   enclosing pair of matching quotes, and cut after the reader's value
//   limit (2047 bytes unless it asks for more); a key without "=" reads as
//   missing; the first matching key counts;
// - a default comes back as the system gives it: up to a NUL, without the
//   spaces at its end and one enclosing pair of matching quotes
//   ("\"x\"" reads as x), cut after the value limit;
// - a file that starts with a UTF-8, UTF-16LE or UTF-16BE byte-order mark
//   (EF BB BF, FF FE, FE FF) is read in that encoding as Windows-1251, or
//   as UTF-8 with every character for a reader that asks for it (projects),
//   and written in it again, in the same byte order. A mark counts only at
//   the file's first byte: a file without one that a write would start
//   with a key holding its bytes gets a blank line first;
// - where Windows-1251 lacks a letter of a Unicode file, a Windows-1251
//   reader (settings, Data files) gets '?', where the system gives a
//   best-fit letter of the page ("e" for "é"); a project keeps it whole.
// A write replaces the key's value in place, in the file's spelling of the
// key, or adds the key at the end of its section (a missing section goes to
// the end of the file); every line it does not touch stays byte for byte,
// and the file on disk is always either the old one or the new one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFileEncoding.h"

namespace varnock {

// What the profile functions give back of a value; settings and Data files
// keep it.
inline constexpr size_t kIniValueLimit = 2047;
// Larger files are not INI files of ours; reading one gives the defaults.
inline constexpr size_t kIniFileLimit = size_t{16} * 1024 * 1024;
// A value limit that cuts nothing: no value is longer than its file.
inline constexpr size_t kIniWholeValue = kIniFileLimit;

// The text the reads give and the writes take, whatever the file holds:
// Windows-1251 bytes, or UTF-8.
enum class IniText { Cp1251, Utf8 };

class IniFile {
 public:
  // Reads the file now; a missing or unreadable file reads as empty. Each
  // value read is cut after `valueLimit` bytes.
  explicit IniFile(std::string path, size_t valueLimit = kIniValueLimit, IniText text = IniText::Cp1251);

  const std::string& Path() const { return path_; }
  // The encoding the file was read in (Ansi for a missing one).
  TextFileEncoding Encoding() const { return file_.encoding; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  // Decimal, "0x"/"0X" hex (text longer than two characters), or a whole
  // integer with leading blanks, a sign and "$" or "x" before hex digits.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // True when a read of the key finds a value.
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
  // Within a batch: the encoding Commit writes the file in (its mark
  // first); whether every line of it would read back as it reads now in
  // `encoding`; and a change of encoding, every line written afresh from
  // what it reads as.
  TextFileEncoding BatchEncoding() const { return batch_.encoding; }
  bool BatchFits(TextFileEncoding encoding) const;
  void SetBatchEncoding(TextFileEncoding encoding);

  // The integer rule alone, for tests and other callers.
  static bool ParseInteger(std::string_view text, int& value);

 private:
  struct Line {
    std::string text;  // in the reader's IniText, without the line end
    std::string end;   // the line's own terminator, kept as read
    std::string raw;   // `text` as the file holds it, in its encoding
  };
  struct Lines {
    TextFileEncoding encoding = TextFileEncoding::Ansi;
    IniText text = IniText::Cp1251;
    std::vector<Line> lines;
    std::string Decode(std::string_view raw) const;
    std::string Encode(std::string_view text) const;
  };
  static Lines Parse(std::string_view content, IniText text);
  const Line* FindKey(std::string_view section, std::string_view key) const;
  // The file's lines as they are on disk now; throws the write failure.
  Lines CurrentLines() const;
  static void EndLine(Line& line, const Lines& file);
  static void ApplyWrite(Lines& file, std::string_view section, std::string_view key, std::string_view value);
  void Store(Lines file);

  std::string path_;
  size_t valueLimit_;
  IniText text_;
  Lines file_;
  bool batching_ = false;
  Lines batch_;
};

// The blanks of the profile rules trimmed from both ends.
std::string_view TrimIniBlanks(std::string_view text);
// A section or key name as the reads and writes take it: up to its first
// NUL, as in the system's calls, without the blanks around it.
std::string_view IniAskedName(std::string_view name);

// What a stored value (the text after "=") reads back as: blanks trimmed,
// cut at a NUL, one pair of matching enclosing quotes taken off, then cut
// after `limit` bytes.
std::string IniValueAsRead(std::string_view stored, size_t limit = kIniValueLimit);
// What a default reads back as, by the rule above.
std::string DefaultAsRead(std::string_view def, size_t limit = kIniValueLimit);

}  // namespace varnock
