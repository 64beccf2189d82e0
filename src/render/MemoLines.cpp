// The one wrap rule shared by the memos on screen and the renderer.
#include <algorithm>

#include "render/Render.h"

namespace varnock {

namespace {

// Blanks that a line may end in but never start with after a cut: they hang
// past the edge on screen and are not written.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

std::vector<size_t> WrapPieces(std::string_view line) {
  std::vector<size_t> pieces;
  while (line.size() > kMemoWrapColumns) {
    // The last run of blanks that starts within the width, after a word:
    // the cut comes after the whole run.
    size_t cut = 0;
    for (size_t i = kMemoWrapColumns; i > 0; --i) {
      if (IsBlank(line[i]) && !IsBlank(line[i - 1])) {
        cut = i;
        while (cut < line.size() && IsBlank(line[cut])) ++cut;
        break;
      }
    }
    // A word longer than the width is cut at the width.
    if (cut == 0) cut = kMemoWrapColumns;
    pieces.push_back(cut);
    // Blanks up to the end of the line hang on its last piece.
    if (cut == line.size()) return pieces;
    line.remove_prefix(cut);
  }
  pieces.push_back(line.size());
  return pieces;
}

LineList MemoLines(std::string_view text, bool wraps) {
  LineList lines = SplitLines(text);
  if (!wraps) return lines;
  LineList wrapped;
  wrapped.reserve(lines.size());
  for (const std::string& line : lines) {
    size_t at = 0;
    for (const size_t piece : WrapPieces(line)) {
      // Blanks hanging past the width would cover the template's frame.
      wrapped.push_back(line.substr(at, std::min(piece, kMemoWrapColumns)));
      at += piece;
    }
  }
  return wrapped;
}

}  // namespace varnock
