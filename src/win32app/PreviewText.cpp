// Preview bytes to and from the box's text.
#include "win32app/PreviewText.h"

namespace varnock::win32 {

std::wstring ScreenText(std::string_view bytes, CodePage page) {
  const std::u16string decoded = DecodeBytes(page, bytes);
  std::wstring text;
  text.reserve(decoded.size() + decoded.size() / 32);
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char16_t c = decoded[i];
    // Every line end, CR LF, CR or LF alone, is the box's CR LF.
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') ++i;
      text += L"\r\n";
      continue;
    }
    const char16_t glyph = c < 0x80 ? ScreenGlyph(page, static_cast<unsigned char>(c)) : 0;
    text += static_cast<wchar_t>(glyph != 0 ? glyph : c);
  }
  return text;
}

std::string ScreenTextBytes(std::wstring_view text, CodePage page) {
  return EncodeScreenText(page, std::u16string(text.begin(), text.end()));
}

}  // namespace varnock::win32
