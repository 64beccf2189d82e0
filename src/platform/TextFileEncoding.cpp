// Byte-order marks and the conversions between them and Windows-1251.
#include "platform/TextFileEncoding.h"

#include "platform/CodePage.h"

namespace varnock {
namespace {

// The marks an editor puts first: UTF-8, then UTF-16 little-endian and big-endian. Their first
// bytes differ, so no mark is a prefix of another.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The code units of UTF-16 bytes in the file's order; a lone last byte is
// left to the caller.
std::u16string Utf16Units(TextFileEncoding encoding, std::string_view bytes) {
  // This is the index, within each pair, of the low-order byte. For little-endian 41 00, low is 0
  // and the unit is 0x41 | 0x00 << 8 = 0x0041; for big-endian 00 41, low is 1 and the unit is the
  // same 0x0041. Five bytes make two units, and the fifth byte is dropped.
  const size_t low = encoding == TextFileEncoding::Utf16Be ? 1 : 0;
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i + low]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1 - low]) << 8));
  return units;
}

std::string Utf16Bytes(TextFileEncoding encoding, std::u16string_view units) {
  const bool big = encoding == TextFileEncoding::Utf16Be;
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    const auto low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    // Big-endian writes the high byte first: U+0416 becomes 04 16, and little-endian writes 16 04.
    bytes += big ? high : low;
    bytes += big ? low : high;
  }
  return bytes;
}

}  // namespace

TextFileEncoding DetectTextFileEncoding(std::string_view fileBytes, size_t& markLength) {
  for (const TextFileEncoding encoding :
       {TextFileEncoding::Utf8, TextFileEncoding::Utf16Le, TextFileEncoding::Utf16Be}) {
    const std::string_view mark = ByteOrderMark(encoding);
    // A view shorter than the mark yields a shorter substring, so a one-byte file compares unequal
    // instead of being read past its end.
    if (fileBytes.substr(0, mark.size()) == mark) {
      markLength = mark.size();
      return encoding;
    }
  }
  markLength = 0;
  return TextFileEncoding::Ansi;
}

std::string_view ByteOrderMark(TextFileEncoding encoding) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return kUtf8Mark;
    case TextFileEncoding::Utf16Le: return kUtf16LeMark;
    case TextFileEncoding::Utf16Be: return kUtf16BeMark;
    case TextFileEncoding::Ansi: break;
  }
  // Ansi has no mark, so EncodeTextFile puts nothing before its bytes.
  return {};
}

std::string DecodeText(TextFileEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return Utf8ToCodePage(CodePage::Cp1251, bytes, '?');
    case TextFileEncoding::Utf16Le:
    case TextFileEncoding::Utf16Be: {
      std::string text = EncodeUtf16(CodePage::Cp1251, Utf16Units(encoding, bytes), '?');
      // The byte Utf16Units dropped from an odd count becomes one more '?', so little-endian 41 00
      // 42 reads as "A?".
      if (bytes.size() % 2 != 0) text += '?';
      return text;
    }
    case TextFileEncoding::Ansi: break;
  }
  // Ansi bytes are already Windows-1251, so they are copied unchanged.
  return std::string(bytes);
}

std::string EncodeText(TextFileEncoding encoding, std::string_view text) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return CodePageToUtf8(CodePage::Cp1251, text);
    case TextFileEncoding::Utf16Le:
    // The Windows-1251 bytes become UTF-16 units first, and each unit is then written as two bytes
    // in the file's order.
    case TextFileEncoding::Utf16Be: return Utf16Bytes(encoding, DecodeBytes(CodePage::Cp1251, text));
    case TextFileEncoding::Ansi: break;
  }
  return std::string(text);
}

std::string DecodeTextToUtf8(TextFileEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    // UTF-8 stays UTF-8, passed through WellFormedUtf8 so that a malformed sequence turns into
    // '?'.
    case TextFileEncoding::Utf8: return WellFormedUtf8(bytes, '?');
    case TextFileEncoding::Utf16Le:
    case TextFileEncoding::Utf16Be: {
      std::string text = Utf16ToUtf8(Utf16Units(encoding, bytes), '?');
      if (bytes.size() % 2 != 0) text += '?';
      return text;
    }
    case TextFileEncoding::Ansi: break;
  }
  // Ansi bytes are read as Windows-1251 characters and given their UTF-8 form.
  return CodePageToUtf8(CodePage::Cp1251, bytes);
}

std::string EncodeUtf8Text(TextFileEncoding encoding, std::string_view utf8) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return WellFormedUtf8(utf8, '?');
    case TextFileEncoding::Utf16Le:
    case TextFileEncoding::Utf16Be: return Utf16Bytes(encoding, Utf8ToUtf16(utf8, u'?'));
    case TextFileEncoding::Ansi: break;
  }
  // Writing Ansi from UTF-8 loses what Windows-1251 lacks; each such character becomes '?'.
  return Utf8ToCodePage(CodePage::Cp1251, utf8, '?');
}

DecodedTextFile DecodeTextFile(std::string_view fileBytes) {
  size_t markLength = 0;
  const TextFileEncoding encoding = DetectTextFileEncoding(fileBytes, markLength);
  // The mark's bytes are cut off before decoding, so they never show up in the text.
  return {encoding, DecodeText(encoding, fileBytes.substr(markLength))};
}

std::string EncodeTextFile(TextFileEncoding encoding, std::string_view text) {
  // For Ansi the mark is empty, and the file is the text's bytes alone.
  return std::string(ByteOrderMark(encoding)) + EncodeText(encoding, text);
}

}  // namespace varnock
