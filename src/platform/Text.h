// 8-bit text helpers shared by every module: lines, case, trimming and
// replacing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnock {

// A line list holds lines without terminators, one byte per character.
using LineList = std::vector<std::string>;

// Splits text into lines at CR LF, a lone CR or a lone LF. A NUL byte ends
// the text; a final line end adds no empty last line; empty text gives none.
LineList SplitLines(std::string_view text);

// The lines of any text file as a DOS screen shows them: split at CR LF, a
// lone CR or a lone LF, ending at the first 0x1A (DOS's end of file, after
// which comments such as a SAUCE record are kept); every other byte, NUL
// included, is one cell.
LineList TextFileLines(std::string_view bytes);

// Joins lines with CR LF after every line, the last one included.
std::string JoinLinesCrLf(const LineList& lines);

// Turns every lone CR and every lone LF into CR LF; a NUL byte ends the text.
std::string NormalizeLineEnds(std::string_view text);

// Every line break (CR LF, a lone CR, a lone LF) replaced by `replacement`,
// one each; NUL bytes stay.
std::string ReplaceLineEnds(std::string_view text, std::string_view replacement);

// Lower-cases A..Z only; other bytes stay.
std::string AsciiLower(std::string_view text);

// Compares without regard to the case of A..Z.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Removes spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Every occurrence replaced left to right, without overlap; inserted text is
// not searched again. An empty search text leaves the text unchanged.
std::string ReplaceAllText(std::string_view text, std::string_view search, std::string_view replacement);

// `text` as a sentence ends: as it is when it ends with ".", "!" or "?",
// else with a full stop added.
std::string EndSentence(std::string text);

// "1 line", "2 lines": `count` and the noun in the number it takes.
std::string CountOf(std::uint64_t count, std::string_view one, std::string_view many);

// The text with every control character written as "\xNN" (upper-case hex),
// so that a name on a terminal or in a box shows what it holds and never
// moves the cursor, changes colours or breaks the line: the bytes 0x00 to
// 0x1F and 0x7F, the two bytes of each C1 control (U+0080 to U+009F) in
// UTF-8, and each byte 0x80 to 0x9F that is no part of a well-formed UTF-8
// sequence (an 8-bit page's C1 control). Other bytes, the characters of
// well-formed UTF-8 ("П" is D0 9F) and a backslash stay as they are.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace varnock
