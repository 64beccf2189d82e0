// Merging the release record into NFO and DIZ templates.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ShortDate.h"
#include "platform/Text.h"
#include "release/ReleaseInfo.h"

namespace varnock {

enum class TemplateKind { Nfo, Diz };

// A pass that cannot complete: a block placeholder on the last line, or a
// work list that grows past kWorkListLimit lines or kWorkTextLimit bytes
// (a multi-line value that holds its own placeholder expands itself again
// and again, each copy a little longer; values that hold the placeholders
// of later fields multiply on one line).
class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr size_t kWorkListLimit = 100000;
#ifdef VARNOCK_FUZZ_TEXT_LIMIT
// Fuzzing builds take the same paths with a smaller bound, so that inputs
// which run into it do not slow the search down.
inline constexpr size_t kWorkTextLimit = VARNOCK_FUZZ_TEXT_LIMIT;
#else
inline constexpr size_t kWorkTextLimit = size_t{64} * 1024 * 1024;
#endif

// Renders a copy of `templateLines`; the template itself never changes.
// Throws RenderError when the pass fails.
LineList RenderTemplate(const LineList& templateLines, TemplateKind kind, const TReleaseInfo& record, Charset charset,
                        const ShortDateFormat& dateFormat = ShortDateFormat::Current());

// A value of the record (UTF-8) as the notes of `charset` hold it: the
// Windows-1251 bytes ("?" for a character that page lacks), and in the DOS
// charset, for a field written in it, those bytes in CP866 (0x7F for a
// character CP866 lacks) or the value's characters in CP437 (0x7F for a
// character CP437 lacks). One character is one byte either way, so the
// columns of the art stay where they are.
std::string PageBytes(std::string_view utf8, Charset charset, bool dosConverted);

// Column primitives (1-based columns) with the clamping the rules rely on.
void RemoveAt(std::string& line, long column, long count);
void InsertAt(std::string& line, long column, std::string_view value);

// Byte-for-byte code page conversion.
using RecodeTable = std::array<unsigned char, 256>;
extern const RecodeTable Cp1251ToCp866;
std::string RecodeChars(std::string_view source, const RecodeTable& table);

// Lines of a multi-line field as its memo shows them: split at line ends (a
// final empty line not counted) and, for wrapping memos, each line longer
// than kMemoWrapColumns wrapped into WrapPieces, each piece without the
// blanks that hang past the width.
inline constexpr size_t kMemoWrapColumns = 77;
LineList MemoLines(std::string_view text, bool wraps);
// The pieces one line (no line ends in it) is wrapped into, as lengths: a
// line longer than the width is cut after the last run of blanks (space,
// tab, VT, FF) that starts within the width after a word, the whole run
// staying on the piece; with no such run it is cut at the width. A piece
// never starts with a blank, except the first. A memo that shows the text
// lays its lines out by this rule, so that screen and notes agree. An empty
// line is one empty piece.
std::vector<size_t> WrapPieces(std::string_view line);

// Reads a template file into lines (bytes unchanged, NUL ends the text).
// Throws FileError "Cannot open file ..." naming the file; files larger
// than kDefaultReadLimit are refused.
LineList LoadTemplateFile(const std::string& path);

}  // namespace varnock
