// The bytes of a preview page as its box shows them: through the page's
// code page, control bytes as the glyphs a DOS screen shows for them, CR LF
// between lines; and back, each glyph to its byte.
#pragma once

#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace varnock::win32 {

std::wstring ScreenText(std::string_view bytes, CodePage page);
std::string ScreenTextBytes(std::wstring_view text, CodePage page);

}  // namespace varnock::win32
