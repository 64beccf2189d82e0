// Any bytes in any page as UTF-8 text and as a web page: the text is UTF-8
// that goes back to the same bytes, and nothing in the page's text or links
// opens a tag or leaves an attribute but the links' own markup.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/CodePage.h"
#include "render/TextExport.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

std::string BackToPage(const std::string& utf8, CodePage page) {
  return EncodeScreenText(page, Utf8ToUtf16(utf8, u'\xFFFD'));
}

// The <pre>'s text with every link's markup taken out; false when markup
// other than a whole link stands in it.
bool WithoutLinks(std::string_view shown, std::string& text) {
  constexpr std::string_view kOpen = "<a href=\"", kMiddle = "\">", kClose = "</a>";
  while (!shown.empty()) {
    const size_t tag = shown.find('<');
    text += shown.substr(0, tag);
    if (tag == std::string_view::npos) return true;
    shown.remove_prefix(tag);
    if (shown.substr(0, kOpen.size()) != kOpen) return false;
    shown.remove_prefix(kOpen.size());
    const size_t middle = shown.find(kMiddle);
    const size_t close = shown.find(kClose);
    if (middle == std::string_view::npos || close == std::string_view::npos || close < middle) return false;
    text += shown.substr(0, middle);
    text += shown.substr(middle + kMiddle.size(), close - middle - kMiddle.size());
    shown.remove_prefix(close + kClose.size());
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const CodePage pages[] = {CodePage::Cp437, CodePage::Cp866, CodePage::Cp1251};
  const CodePage page = pages[in.Byte() % 3];
  const std::string title = in.Text();
  const std::string bytes = in.Rest();

  const std::string utf8 = ScreenTextUtf8(bytes, page);
  FUZZ_CHECK(IsUtf8(utf8), "UTF-8 text that is not UTF-8");
  FUZZ_CHECK(BackToPage(utf8, page) == bytes, "UTF-8 text that does not go back to its bytes");

  const std::string html = ScreenTextHtml(bytes, page, title);
  FUZZ_CHECK(IsUtf8(html), "a page that is not UTF-8");
  const size_t open = html.find("<pre>\n");
  const size_t close = html.rfind("</pre>");
  FUZZ_CHECK(open != std::string::npos && close != std::string::npos && open < close, "a page without its <pre>");
  const std::string head = html.substr(0, open);
  const size_t titleOpen = head.find("<title>");
  const size_t titleClose = head.find("</title>");
  FUZZ_CHECK(titleOpen != std::string::npos && titleClose != std::string::npos, "a page without its title");
  FUZZ_CHECK(head.find_first_of("<>\"'", titleOpen + 7) == titleClose, "markup in the title");
  std::string text;
  FUZZ_CHECK(WithoutLinks(std::string_view(html).substr(open + 6, close - open - 6), text), "markup in the text");
  FUZZ_CHECK(text.find_first_of(">\"'") == std::string::npos, "an unescaped character in the text");
  return 0;
}
