// Any 8-bit text as UTF-8 and as a web page: every byte of each page there
// and back, the DOS screen's glyphs for the control bytes, and the page's
// structure, links and escaping.
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"
#include "render/TextExport.h"

namespace varnock {
namespace {

constexpr CodePage kPages[] = {CodePage::Cp437, CodePage::Cp866, CodePage::Cp1251};

std::string PageName(CodePage page) {
  return page == CodePage::Cp437 ? "CP437" : page == CodePage::Cp866 ? "CP866" : "Windows-1251";
}

// UTF-8 text back to the page's bytes, as an editor's "save in CP437" does
// for the characters the page holds and the screen glyphs stand for; a
// character that is neither becomes "?".
std::string BackToPage(const std::string& utf8, CodePage page) {
  return EncodeScreenText(page, Utf8ToUtf16(utf8, u'\xFFFD'));
}

TEST(TextExportUtf8, EveryByteOfEachPageGoesThereAndBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  // Twice, so that what follows 0x1A and a CR before an LF show too.
  all += all;
  for (const CodePage page : kPages) {
    SCOPED_TRACE(PageName(page));
    const std::string utf8 = ScreenTextUtf8(all, page);
    ASSERT_TRUE(IsUtf8(utf8));
    const std::u16string text = Utf8ToUtf16(utf8, u'\xFFFD');
    ASSERT_EQ(text.size(), all.size()) << "one character per byte, and no byte-order mark";
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(all[i]);
      if (byte == '\t' || byte == '\r' || byte == '\n' || byte == 0) {
        EXPECT_EQ(text[i], byte) << "byte " << int{byte};
      } else {
        // No control character of Unicode's is left for an editor to act on.
        EXPECT_FALSE(text[i] < 0x20 || text[i] == 0x7F) << "byte " << int{byte};
      }
    }
    EXPECT_EQ(BackToPage(utf8, page), all);
  }
}

// The characters the DOS screen and the page give, where a page might go
// wrong: the glyphs of control bytes, and a glyph that the page itself also
// holds (Windows-1251's bullet at 0x95), which takes the control picture so
// that no two bytes give one character.
TEST(TextExportUtf8, ControlBytesAreTheScreensGlyphsAndLettersThePagesOwn) {
  const struct {
    CodePage page;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {CodePage::Cp437, "\x01\x02\x07\x1A\x1B\x7F", "\u263A\u263B\u2022\u2192\u2190\u2302"},
      {CodePage::Cp437, "\xC9\xCD\xBB\xDB\xB0\xE1\x82", "\u2554\u2550\u2557\u2588\u2591\u00DF\u00E9"},
      {CodePage::Cp866, "\x01\x80\xE1\xF0\xFC", "\u263A\u0410\u0441\u0401\u2116"},
      {CodePage::Cp1251, std::string("\x07\x95\x14\xB6\xC0") + '\0',
       std::string("\u2407\u2022\u2414\u00B6\u0410") + '\0'},
      {CodePage::Cp437, "a\rb\nc\r\n\td", "a\rb\nc\r\n\td"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PageName(c.page) + " " + c.utf8);
    EXPECT_EQ(ScreenTextUtf8(c.bytes, c.page), c.utf8);
  }
}

class TextExportHtml : public ::testing::Test {
 protected:
  // What the page's <pre> holds, without the line break the parser drops.
  static std::string Shown(const std::string& html) {
    const std::string open = "<pre>\n";
    const size_t start = html.find(open);
    const size_t end = html.find("</pre>");
    if (start == std::string::npos || end == std::string::npos || end < start) return "(no <pre>)";
    return html.substr(start + open.size(), end - start - open.size());
  }
};

TEST_F(TextExportHtml, APageWholeInItselfTitledWithTheName) {
  const std::string html = ScreenTextHtml("\xC9\xCD\xBB\r\n\xC8\xCD\xBC\r\n", CodePage::Cp437, "<T&\x01\">.nfo");
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n", 0), 0u) << html;
  EXPECT_NE(html.find("<title>&lt;T&amp;\\x01&quot;&gt;.nfo</title>"), std::string::npos) << html;
  EXPECT_EQ(Shown(html), "\u2554\u2550\u2557\n\u255A\u2550\u255D\n");
  EXPECT_TRUE(html.ends_with("</pre>\n</body>\n</html>\n")) << html;
  // Silver on black, the line as high as the font, a font list that ends in
  // the browser's own monospaced one.
  for (const char* rule :
       {"color: #c0c0c0;", "background: #000000;", "font-size: 16px;", "line-height: 16px;",
        "letter-spacing: calc(round(down, 1ch, 1px) - 1ch);", "\"DejaVu Sans Mono\", Consolas", "monospace;"})
    EXPECT_NE(html.find(rule), std::string::npos) << rule;
  // Nothing is fetched: no address but the links', no external style, font,
  // script or picture.
  for (const char* fetch : {"src=", "<link", "<script", "url(", "@import", "@font-face", "http", "//"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  EXPECT_EQ(html.find("<pre>"), html.rfind("<pre>"));
  EXPECT_TRUE(IsUtf8(html));
}

TEST_F(TextExportHtml, TextAndLinksAreEscapedAndLinksOnlyForTheWebsAddresses) {
  const struct {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"markup and quotes", "<b>&\"'</b>", "&lt;b&gt;&amp;&quot;&#39;&lt;/b&gt;\n"},
      {"an address with a query and a full stop after it", "see http://x.org/a?b=1&c=2.",
       "see <a href=\"http://x.org/a?b=1&amp;c=2\">http://x.org/a?b=1&amp;c=2</a>.\n"},
      {"www. gets http://, in brackets", "(www.Example.com)",
       "(<a href=\"http://www.Example.com\">www.Example.com</a>)\n"},
      {"capitals, and a quote after it", "HTTPS://X.ORG/'", "<a href=\"HTTPS://X.ORG/\">HTTPS://X.ORG/</a>&#39;\n"},
      {"quotes inside an address cannot leave the attribute", "http://a.b/'onmouseover='alert(1)",
       "<a href=\"http://a.b/&#39;onmouseover=&#39;alert(1)\">http://a.b/&#39;onmouseover=&#39;alert(1)</a>\n"},
      {"a double quote or < ends it", "http://a.b/c\"<d", "<a href=\"http://a.b/c\">http://a.b/c</a>&quot;&lt;d\n"},
      {"framed by box art", "\xBA http://a.b/~x \xBA\xDBwww.c.d\xDB",
       "\u2551 <a href=\"http://a.b/~x\">http://a.b/~x</a> \u2551\u2588<a href=\"http://www.c.d\">www.c.d</a>\u2588\n"},
      {"a prefix alone, or inside a word, is no link", "http:// www. xhttp://a.b awww.c.d ftp://e.f",
       "http:// www. xhttp://a.b awww.c.d ftp://e.f\n"},
      {"the text ends at 0x1A, before a SAUCE record",
       "a\r\nb\x1A"
       "SAUCE00 http://x.y",
       "a\nb\n"},
      {"every line break, an empty first line", "\r\nx\ry\nz", "\nx\ny\nz\n"},
      {"control glyphs and TAB as in the UTF-8 text; NUL a space", std::string("\x01\x7F\t\x00.", 5),
       "\u263A\u2302\t .\n"},
      {"empty text", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Shown(ScreenTextHtml(c.bytes, CodePage::Cp437, "t")), c.shown);
  }
  // The page's characters are the code page's.
  EXPECT_EQ(Shown(ScreenTextHtml("\x80\xE1", CodePage::Cp866, "t")), "\u0410\u0441\n");
}

TEST(TextExport, TheFormatsAndTheirSuffixes) {
  EXPECT_EQ(ExportText(TextExport::Utf8, "\x01\x1A\xDB", CodePage::Cp437, "t"), "\u263A\u2192\u2588");
  EXPECT_EQ(ExportText(TextExport::Html, "x", CodePage::Cp437, "t"), ScreenTextHtml("x", CodePage::Cp437, "t"));
  EXPECT_STREQ(ExportSuffix(TextExport::Utf8), "txt");
  EXPECT_STREQ(ExportSuffix(TextExport::Html), "html");
}

}  // namespace
}  // namespace varnock
