// The one wrap rule shared by the memos on screen and the renderer.
#include "render/Render.h"

namespace varnock {

LineList MemoLines(std::string_view text, bool wraps) {
  LineList lines = SplitLines(text);
  if (!wraps) return lines;
  LineList wrapped;
  wrapped.reserve(lines.size());
  for (const std::string& line : lines) {
    std::string_view rest = line;
    while (rest.size() > kMemoWrapColumns) {
      // The piece keeps its trailing space, so the cut is after the space.
      const auto space = rest.substr(0, kMemoWrapColumns).rfind(' ');
      const size_t cut = space == std::string_view::npos ? kMemoWrapColumns : space + 1;
      wrapped.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
    }
    wrapped.emplace_back(rest);
  }
  return wrapped;
}

}  // namespace varnock
