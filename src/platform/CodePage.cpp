// Code page tables and conversions; reverse lookups are built once.
#include "platform/CodePage.h"

#include <array>
#include <unordered_map>

namespace varnock {
namespace {

#include "platform/CodePageTables.inc"

// Any value that is neither Cp1251 nor Cp437 reads the CP866 table, the same choice ReverseOf and
// GlyphsOf make.
const char16_t* Table(CodePage page) {
  switch (page) {
    case CodePage::Cp1251: return kCp1251ToUnicode;
    case CodePage::Cp437: return kCp437ToUnicode;
    case CodePage::Cp866: break;
  }
  return kCp866ToUnicode;
}

// Non-ASCII code units only; ASCII maps to itself in every page.
struct Reverse {
  std::unordered_map<char16_t, unsigned char> map;
  explicit Reverse(const char16_t* table) {
    // Only bytes 0x80..0xFF are entered; where two bytes decode to the same unit, emplace keeps
    // the first, so the lower byte wins.
    for (int b = 0x80; b < 256; ++b) map.emplace(table[b], static_cast<unsigned char>(b));
  }
};

const Reverse& ReverseOf(CodePage page) {
  // Function-local statics: each page's map is built once, on first use, and C++ makes that first
  // initialization thread-safe.
  static const Reverse cp1251(kCp1251ToUnicode);
  static const Reverse cp866(kCp866ToUnicode);
  static const Reverse cp437(kCp437ToUnicode);
  return page == CodePage::Cp1251 ? cp1251 : page == CodePage::Cp437 ? cp437 : cp866;
}

// Decodes one UTF-8 sequence at `i`; returns false (and skips one byte) when invalid.
bool NextUtf8(std::string_view s, size_t& i, char32_t& out) {
  // Precondition: i < s.size(). Lead bytes 0x80..0xBF and 0xF8..0xFF begin no sequence and fail in
  // the last branch below.
  const auto b0 = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    out = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return false;
  }
  // A sequence cut off by the end of the text fails, skipping only its lead byte, so the bytes
  // after it are examined on their own.
  if (i + len > s.size()) {
    ++i;
    return false;
  }
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, the least code point each length may carry: C0 80 decodes to 0, below 0x80,
  // and is refused as overlong; ED A0 80 gives 0xD800 and is refused as a surrogate.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return false;
  }
  out = cp;
  i += len;
  return true;
}

// Expects a code point up to 0x10FFFF and picks one to four bytes by its size; U+0401 becomes D0
// 81.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `text` rebuilt sequence by sequence: `step` gets the output, whether the
// bytes are a well-formed UTF-8 sequence, its character and its bytes (one
// byte when they are not).
template <typename Step>
std::string RewriteUtf8(std::string_view text, Step step) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  // Each pass moves i forward by at least one byte, so the loop ends even on text that is entirely
  // malformed.
  while (i < text.size()) {
    const size_t start = i;
    char32_t cp = 0;
    const bool valid = NextUtf8(text, i, cp);
    step(out, valid, cp, text.substr(start, i - start));
  }
  return out;
}

// The small letter of a letter FoldLetterCase folds; any other character itself.
char32_t SmallLetter(char32_t c) {
  // Each fold adds a fixed distance: A..Z and Latin-1 by 0x20 (0xD7 skipped), U+0400..U+040F by
  // 0x50 (Ё U+0401 to ё U+0451), U+0410..U+042F by 0x20, and U+0490 to U+0491.
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c == 0x490) return 0x491;
  return c;
}

}  // namespace

char16_t ByteToUnicode(CodePage page, unsigned char byte) { return Table(page)[byte]; }

char UnicodeToByte(CodePage page, char16_t unit, char fallback) {
  // ASCII skips the map; a unit above 0x7F is looked up in the reverse map, and one that no byte
  // decodes to gets fallback.
  if (unit < 0x80) return static_cast<char>(unit);
  const auto& map = ReverseOf(page).map;
  const auto it = map.find(unit);
  return it == map.end() ? fallback : static_cast<char>(it->second);
}

std::u16string DecodeBytes(CodePage page, std::string_view bytes) {
  const char16_t* table = Table(page);
  // One unit per byte, so the result has exactly as many units as the input has bytes.
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = table[static_cast<unsigned char>(bytes[i])];
  return out;
}

namespace {

// The VGA character set's pictures of bytes 0x00..0x1F.
constexpr char16_t kControlGlyphs[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                         0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                         0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                         0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char16_t kDeleteGlyph = 0x2302;

using GlyphTable = std::array<char16_t, 0x80>;

GlyphTable MakeGlyphTable(CodePage page) {
  GlyphTable table{};
  // Byte 0 and bytes 0x20..0x7E stay 0, so a 0 entry means the byte shows as itself.
  for (unsigned int byte = 1; byte < 0x80; ++byte) {
    if (byte >= 0x20 && byte != 0x7F) continue;
    const char16_t glyph = byte == 0x7F ? kDeleteGlyph : kControlGlyphs[byte];
    // When the page has its own byte for the glyph, U+2400 + byte stands in: byte 0x14 would then
    // show as U+2414, so no shown character is read back as two different bytes.
    table[byte] = UnicodeToByte(page, glyph, '\0') != '\0' ? static_cast<char16_t>(0x2400 + byte) : glyph;
  }
  return table;
}

const GlyphTable& GlyphsOf(CodePage page) {
  static const GlyphTable cp1251 = MakeGlyphTable(CodePage::Cp1251);
  static const GlyphTable cp866 = MakeGlyphTable(CodePage::Cp866);
  static const GlyphTable cp437 = MakeGlyphTable(CodePage::Cp437);
  return page == CodePage::Cp1251 ? cp1251 : page == CodePage::Cp437 ? cp437 : cp866;
}

}  // namespace

// Bytes 0x80 and above never have a glyph.
char16_t ScreenGlyph(CodePage page, unsigned char byte) { return byte < 0x80 ? GlyphsOf(page)[byte] : 0; }

char16_t ScreenCharacter(CodePage page, unsigned char byte) {
  const char16_t glyph = ScreenGlyph(page, byte);
  return glyph != 0 ? glyph : ByteToUnicode(page, byte);
}

unsigned char ScreenGlyphByte(CodePage page, char16_t unit) {
  // Every glyph lies above Latin-1's section sign; ordinary text stops here.
  if (unit < 0xA7) return 0;
  const GlyphTable& glyphs = GlyphsOf(page);
  // Starts at 1 because entry 0 and every byte without a glyph hold 0; a linear search over at
  // most 127 entries.
  for (size_t byte = 1; byte < glyphs.size(); ++byte)
    if (glyphs[byte] == unit) return static_cast<unsigned char>(byte);
  return 0;
}

std::string EncodeScreenText(CodePage page, std::u16string_view text, char fallback) {
  // Glyphs are turned back first, so a glyph the page itself lacks becomes its control byte and
  // not fallback.
  std::u16string units(text);
  // A shown glyph means its control byte, which every page keeps as ASCII.
  for (char16_t& unit : units)
    if (const unsigned char byte = ScreenGlyphByte(page, unit)) unit = byte;
  return EncodeUtf16(page, units, fallback);
}

std::string EncodeUtf16(CodePage page, std::u16string_view text, char fallback) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A surrogate pair is one character that no page holds.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    out += (unit >= 0xD800 && unit <= 0xDFFF) ? fallback : UnicodeToByte(page, unit, fallback);
  }
  return out;
}

std::string Utf8ToCodePage(CodePage page, std::string_view utf8, char fallback) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    // A malformed byte gives one fallback and skips one byte; a well-formed character above U+FFFF
    // gives one fallback for its whole sequence, since no page table holds it.
    if (!NextUtf8(utf8, i, cp) || cp > 0xFFFF) {
      out += fallback;
      continue;
    }
    out += UnicodeToByte(page, static_cast<char16_t>(cp), fallback);
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  size_t i = 0;
  char32_t cp = 0;
  while (i < text.size())
    if (!NextUtf8(text, i, cp)) return false;
  return true;
}

std::string WellFormedUtf8(std::string_view text, char fallback) {
  return RewriteUtf8(text, [fallback](std::string& out, bool valid, char32_t, std::string_view bytes) {
    if (valid)
      out.append(bytes);
    else
      out += fallback;
  });
}

std::string FirstUtf8Character(std::string_view utf8) {
  if (utf8.empty()) return {};
  // A malformed first byte is passed over alone, as a character of its own.
  size_t end = 0;
  char32_t cp = 0;
  // The result is not needed: NextUtf8 moves end past a whole sequence, or by one byte when it
  // fails.
  NextUtf8(utf8, end, cp);
  return std::string(utf8.substr(0, end));
}

std::string Utf16ToUtf8(std::u16string_view text, char fallback) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i consumes the low unit.
      AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[++i] - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += fallback;
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8, char16_t fallback) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!NextUtf8(utf8, i, cp)) {
      out += fallback;
    } else if (cp >= 0x10000) {
      // The reverse of Utf16ToUtf8: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits 0x3D give
      // D83D and lower ten bits 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string CodePageToUtf8(CodePage page, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  const char16_t* table = Table(page);
  // Every byte gives one character, so nothing is replaced; a character may take three UTF-8
  // bytes, so the reserve is only a first guess.
  for (const char b : bytes) AppendUtf8(out, table[static_cast<unsigned char>(b)]);
  return out;
}

std::string FoldLetterCase(std::string_view utf8) {
  return RewriteUtf8(utf8, [](std::string& out, bool valid, char32_t cp, std::string_view bytes) {
    // Only a character that SmallLetter changes is re-encoded; everything else, malformed bytes
    // included, is copied as it came.
    const char32_t small = valid ? SmallLetter(cp) : cp;
    if (small != cp)
      AppendUtf8(out, small);
    else
      out.append(bytes);
  });
}

}  // namespace varnock
