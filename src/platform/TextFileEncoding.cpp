// Byte-order marks and the conversions between them and Windows-1251.
#include "platform/TextFileEncoding.h"

#include "platform/CodePage.h"

namespace varnock {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

std::u16string Utf16LeUnits(std::string_view bytes) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return units;
}

}  // namespace

TextFileEncoding DetectTextFileEncoding(std::string_view fileBytes, size_t& markLength) {
  for (const TextFileEncoding encoding : {TextFileEncoding::Utf8, TextFileEncoding::Utf16Le}) {
    const std::string_view mark = ByteOrderMark(encoding);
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
    case TextFileEncoding::Ansi: break;
  }
  return {};
}

std::string DecodeText(TextFileEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return Utf8ToCodePage(CodePage::Cp1251, bytes, '?');
    case TextFileEncoding::Utf16Le: {
      std::string text = EncodeUtf16(CodePage::Cp1251, Utf16LeUnits(bytes), '?');
      if (bytes.size() % 2 != 0) text += '?';
      return text;
    }
    case TextFileEncoding::Ansi: break;
  }
  return std::string(bytes);
}

std::string EncodeText(TextFileEncoding encoding, std::string_view text) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return CodePageToUtf8(CodePage::Cp1251, text);
    case TextFileEncoding::Utf16Le: {
      std::string bytes;
      bytes.reserve(text.size() * 2);
      for (const char16_t unit : DecodeBytes(CodePage::Cp1251, text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
      }
      return bytes;
    }
    case TextFileEncoding::Ansi: break;
  }
  return std::string(text);
}

namespace {

std::string Utf16LeBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

std::string DecodeTextToUtf8(TextFileEncoding encoding, std::string_view bytes) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return WellFormedUtf8(bytes, '?');
    case TextFileEncoding::Utf16Le: {
      std::string text = Utf16ToUtf8(Utf16LeUnits(bytes), '?');
      if (bytes.size() % 2 != 0) text += '?';
      return text;
    }
    case TextFileEncoding::Ansi: break;
  }
  return CodePageToUtf8(CodePage::Cp1251, bytes);
}

std::string EncodeUtf8Text(TextFileEncoding encoding, std::string_view utf8) {
  switch (encoding) {
    case TextFileEncoding::Utf8: return WellFormedUtf8(utf8, '?');
    case TextFileEncoding::Utf16Le: return Utf16LeBytes(Utf8ToUtf16(utf8, u'?'));
    case TextFileEncoding::Ansi: break;
  }
  return Utf8ToCodePage(CodePage::Cp1251, utf8, '?');
}

DecodedTextFile DecodeTextFile(std::string_view fileBytes) {
  size_t markLength = 0;
  const TextFileEncoding encoding = DetectTextFileEncoding(fileBytes, markLength);
  return {encoding, DecodeText(encoding, fileBytes.substr(markLength))};
}

std::string EncodeTextFile(TextFileEncoding encoding, std::string_view text) {
  return std::string(ByteOrderMark(encoding)) + EncodeText(encoding, text);
}

}  // namespace varnock
