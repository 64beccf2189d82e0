// Names beyond ASCII: CP866 bytes in both headers for the old tools, and
// their UTF-8 form in an extra field that every other reader shows.
#include <gtest/gtest.h>

#include <string>

#include "support/ZipReadBack.h"
#include "zip/StoredName.h"

namespace varnock {
namespace {

TEST(Utf8NameOf, IsTheValidUtf8FormOfNamesBeyondAscii) {
  struct Case {
    std::string stored;
    std::string utf8;
    std::string carried;
  };
  const Case cases[] = {
      {"a/b.txt", "a/b.txt", ""},
      {"\x92\xA5\xE1\xE2", "Тест", "Тест"},
      {"_.txt", "😀.txt", "😀.txt"},  // four bytes, beyond CP866 and UTF-16's first plane
      {"_.txt", "\xFF.txt", ""},
      {"__.txt", "\xC0\xAF.txt", ""},              // overlong "/"
      {"___", "\xED\xA0\x80", ""},                 // a surrogate
      {"\x92_", "Т\xD0", "Т_"},                    // cut short
      {"\x92\xA5\xE1\xE2_", "Тест\x80", "Тест_"},  // a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8NameOf(c.stored, c.utf8), c.carried) << testing::HexOf(c.utf8);
}

}  // namespace
}  // namespace varnock
