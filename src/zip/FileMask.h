// File-mask matching: "*" matches any run of characters, "?" one character,
// and (where sets are on) "[abc]", "[a-z]" or "[!abc]" one character of, or
// not of, a set. Letters A..Z match without regard to case.
#pragma once

#include <string_view>

namespace varnock {

// Throws EInvalidMask ("'%s' is an invalid mask at (%d)", the 1-based
// position of the "[" that opens it) for a set that is never closed or
// holds nothing, also when `text` would not reach it.
bool MatchesMask(std::string_view text, std::string_view mask, bool withSets = true);

// True when the mask holds "*" or "?".
bool HasWildcards(std::string_view mask);

}  // namespace varnock
