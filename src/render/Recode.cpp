// Windows-1251 to CP866 for values written into DOS art.
#include "render/Render.h"

namespace varnock {
namespace {

// Every byte below 0x80 passes unchanged and every other byte defaults to 0x7F; the three ranges
// and the listed pairs then overwrite that default. A byte left at 0x7F has no CP866 counterpart,
// which is what LosesCp866 tests.
constexpr RecodeTable MakeCp1251ToCp866() {
  RecodeTable t{};
  for (size_t b = 0; b < 256; ++b) t[b] = b < 0x80 ? static_cast<unsigned char>(b) : 0x7F;
  // Each range keeps its order, e.g. 0xC5 becomes 0x85, 0xE3 becomes 0xA3 and 0xF2 becomes 0xE2.
  for (size_t b = 0xC0; b <= 0xDF; ++b) t[b] = static_cast<unsigned char>(b - 0xC0 + 0x80);
  for (size_t b = 0xE0; b <= 0xEF; ++b) t[b] = static_cast<unsigned char>(b - 0xE0 + 0xA0);
  for (size_t b = 0xF0; b <= 0xFF; ++b) t[b] = static_cast<unsigned char>(b - 0xF0 + 0xE0);
  constexpr unsigned char kSingles[][2] = {{0xA8, 0xF0}, {0xB8, 0xF1}, {0xAA, 0xF2}, {0xBA, 0xF3}, {0xAF, 0xF4},
                                           {0xBF, 0xF5}, {0xA1, 0xF6}, {0xA2, 0xF7}, {0xB0, 0xF8}, {0x95, 0xF9},
                                           {0xB7, 0xFA}, {0xB9, 0xFC}, {0xA4, 0xFD}};
  // The single pairs are applied after the default, so they replace its 0x7F.
  for (const auto& pair : kSingles) t[pair[0]] = pair[1];
  return t;
}

}  // namespace

const RecodeTable Cp1251ToCp866 = MakeCp1251ToCp866();

std::string RecodeChars(std::string_view source, const RecodeTable& table) {
  // The output has one byte per input byte, so lengths measured before recoding still hold for the
  // recoded text.
  std::string out(source.size(), '\0');
  for (size_t i = 0; i < source.size(); ++i) out[i] = static_cast<char>(table[static_cast<unsigned char>(source[i])]);
  return out;
}

}  // namespace varnock
