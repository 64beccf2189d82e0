// How a text file's bytes hold Windows-1251 text: as the bytes themselves,
// or as UTF-8, UTF-16LE or UTF-16BE announced by a byte-order mark that an
// editor put first ("Unicode big endian" is the last). Every reader of
// hand-edited files decodes through here.
#pragma once

#include <string>
#include <string_view>

namespace varnock {

enum class TextFileEncoding { Ansi, Utf8, Utf16Le, Utf16Be };

// UTF-16 of either byte order: two bytes a code unit.
constexpr bool IsUtf16(TextFileEncoding encoding) {
  return encoding == TextFileEncoding::Utf16Le || encoding == TextFileEncoding::Utf16Be;
}

// The encoding the file's first bytes announce (EF BB BF, FF FE, FE FF), and how
// many bytes that mark takes; Ansi and 0 without a mark.
TextFileEncoding DetectTextFileEncoding(std::string_view fileBytes, size_t& markLength);
std::string_view ByteOrderMark(TextFileEncoding encoding);

// Bytes of `encoding` (without the mark) to Windows-1251 and back. A
// character Windows-1251 lacks, a malformed sequence and a lone last byte
// of UTF-16 each read as one '?'. Every CR and LF maps to itself, and
// nothing else reads as one, so text can be decoded line by line.
std::string DecodeText(TextFileEncoding encoding, std::string_view bytes);
std::string EncodeText(TextFileEncoding encoding, std::string_view text);

// The same for text kept as UTF-8: every character of a UTF-8 or UTF-16
// file survives; Windows-1251 bytes read as their characters, and what that
// page lacks is written as '?'. A malformed sequence and a lone last byte
// of UTF-16 each read as one '?'.
std::string DecodeTextToUtf8(TextFileEncoding encoding, std::string_view bytes);
std::string EncodeUtf8Text(TextFileEncoding encoding, std::string_view utf8);

// A whole file: the mark found and skipped, the rest decoded.
struct DecodedTextFile {
  TextFileEncoding encoding = TextFileEncoding::Ansi;
  std::string text;  // Windows-1251
};
DecodedTextFile DecodeTextFile(std::string_view fileBytes);
// The file's bytes for `text` in `encoding`, its mark first.
std::string EncodeTextFile(TextFileEncoding encoding, std::string_view text);

}  // namespace varnock
