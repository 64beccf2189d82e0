// Mask compiled to single-character matchers, then matched with the usual
// backtrack-to-last-star walk (linear in practice, no recursion).
#include "zip/FileMask.h"

#include <bitset>
#include <string>
#include <vector>

#include "zip/ArchiverError.h"

namespace varnock {
namespace {

// Only ASCII A..Z are lowered. Bytes 0x80 and above keep their value, so those must match exactly.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// One compiled element of the mask. A literal is stored already folded, and a set is a 256-entry
// table indexed by the folded byte, so checking one character is a single lookup.
struct Token {
  enum Kind { Literal, AnyOne, AnyRun, Set };
  explicit Token(Kind k) : kind(k) {}
  Kind kind;
  unsigned char literal = 0;
  std::bitset<256> set;  // folded characters; already negated for "[!...]"

  bool MatchesOne(unsigned char c) const {
    switch (kind) {
      case Literal: return Fold(c) == literal;
      case AnyOne: return true;
      case Set: return set.test(Fold(c));
      // A run never takes a character by itself. MatchesMask checks for runs before it calls
      // MatchesOne.
      case AnyRun: return false;
    }
    return false;
  }
};

// The set "[...]" opening at mask[i], `i` moved to its "]". A "!" first
// negates it, "a-z" is a range; an empty set or one without its "]" is an
// invalid mask.
Token CompileSet(std::string_view mask, size_t& i) {
  const size_t open = i;
  Token set(Token::Set);
  size_t j = i + 1;
  const bool negate = j < mask.size() && mask[j] == '!';
  if (negate) ++j;
  bool any = false;
  for (; j < mask.size() && mask[j] != ']'; ++j) {
    auto lo = static_cast<unsigned char>(mask[j]);
    auto hi = lo;
    // A "-" forms a range only when a character other than "]" follows it. "[a-c]" sets a, b and
    // c, while "[a-]" holds "a" and "-".
    if (j + 2 < mask.size() && mask[j + 1] == '-' && mask[j + 2] != ']') {
      hi = static_cast<unsigned char>(mask[j + 2]);
      j += 2;
    }
    // Each value is folded before it is set, so "A-C" sets a, b and c. `v` is unsigned int, so a
    // range that ends at byte 255 still stops.
    for (unsigned v = lo; v <= hi; ++v) set.set.set(Fold(static_cast<unsigned char>(v)));
    any = true;
  }
  if (j >= mask.size() || !any) throw EInvalidMask(std::string(mask), static_cast<int>(open) + 1);
  // The flip happens after folding. Text is also folded before the test, so "[!a]" rejects both
  // "a" and "A".
  if (negate) set.set.flip();
  i = j;
  return set;
}

std::vector<Token> Compile(std::string_view mask, bool withSets) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < mask.size(); ++i) {
    const auto c = static_cast<unsigned char>(mask[i]);
    if (c == '*') {
      // Consecutive stars collapse into one run, so "a**b" compiles exactly like "a*b".
      if (tokens.empty() || tokens.back().kind != Token::AnyRun) tokens.emplace_back(Token::AnyRun);
    } else if (c == '?') {
      tokens.emplace_back(Token::AnyOne);
    } else if (c == '[' && withSets) {
      tokens.push_back(CompileSet(mask, i));
    } else {
      Token literal(Token::Literal);
      literal.literal = Fold(c);
      tokens.push_back(literal);
    }
  }
  return tokens;
}

}  // namespace

bool MatchesMask(std::string_view text, std::string_view mask, bool withSets) {
  const std::vector<Token> tokens = Compile(mask, withSets);
  size_t t = 0, k = 0;
  size_t starToken = std::string_view::npos, starText = 0;
  // Text and tokens advance together. On a mismatch after a star, the star takes one more
  // character and matching resumes at the token after it. For "abcb" against "*b", the "b" first
  // matches at position 1; the "c" then fails, and the match succeeds at the last "b".
  while (t < text.size()) {
    if (k < tokens.size() && tokens[k].kind == Token::AnyRun) {
      starToken = k++;
      starText = t;
    } else if (k < tokens.size() && tokens[k].MatchesOne(static_cast<unsigned char>(text[t]))) {
      ++k;
      ++t;
    } else if (starToken != std::string_view::npos) {
      k = starToken + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (k < tokens.size() && tokens[k].kind == Token::AnyRun) ++k;
  return k == tokens.size();
}

// Sets are not counted here, so a mask whose only special part is "[...]" reports false.
bool HasWildcards(std::string_view mask) { return mask.find_first_of("*?") != std::string_view::npos; }

}  // namespace varnock
