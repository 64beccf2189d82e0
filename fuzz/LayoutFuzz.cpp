// The layout note on rendered text: any template merged with any record,
// or any lines as they are, then the note checked against the lines it
// speaks of, counted here again.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "render/LayoutCheck.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

// Counts with the noun in the right number: 1 gives "1 line", 3 gives "3 lines".
std::string Lines(size_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

std::string Expected(const LineList& lines, TemplateKind kind) {
  const size_t columns = kind == TemplateKind::Nfo ? kNfoLayoutColumns : kDizLayoutColumns;
  std::vector<size_t> wide;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > columns) wide.push_back(i + 1);
  std::string wideText;
  if (!wide.empty()) {
    std::string listed;
    // Line numbers are one-based; at most kLayoutNoteListedLines are listed, and ", ..." marks any
    // beyond them.
    for (size_t i = 0; i < wide.size() && i < kLayoutNoteListedLines; ++i)
      listed += (listed.empty() ? "" : ", ") + std::to_string(wide[i]);
    if (wide.size() > kLayoutNoteListedLines) listed += ", ...";
    wideText = Lines(wide.size()) + " wider than " + std::to_string(columns) + " columns (" +
               (wide.size() == 1 ? "line " : "lines ") + listed + ")";
  }
  // An NFO note is empty when no line is too wide; the line count never matters for NFO.
  if (kind == TemplateKind::Nfo) return wide.empty() ? std::string() : "NFO: " + wideText;
  std::vector<std::string> parts;
  if (lines.size() > kDizLayoutLines)
    parts.push_back(Lines(lines.size()) + " (" + std::to_string(kDizLayoutLines) + " expected)");
  if (!wide.empty()) parts.push_back(wideText);
  if (parts.empty()) return {};
  return "DIZ: " + parts[0] + (parts.size() > 1 ? "; " + parts[1] : "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  // Bit 0 picks the kind, bit 1 rendered or raw lines, and bit 2 the code page for rendering.
  const std::uint8_t options = in.Byte();
  const TemplateKind kind = (options & 1) ? TemplateKind::Diz : TemplateKind::Nfo;
  LineList lines;
  if (options & 2) {
    // Rendered: the lines the preview pages and the command line note on.
    const LineList templateLines = SplitLines(in.Text());
    TReleaseInfo record;
    for (std::string TReleaseInfo::*field :
         {&TReleaseInfo::edAppName, &TReleaseInfo::cbTeamName, &TReleaseInfo::cbReleaseType, &TReleaseInfo::memDesc})
      record.*field = in.Text();
    const Charset charset = (options & 4) ? Charset::Cp866 : Charset::Cp1251;
    try {
      lines = RenderTemplate(templateLines, kind, record, charset, ShortDateFormat("%d.%m.%Y"));
    } catch (const RenderError&) {
      return 0;
    }
  } else {
    lines = SplitLines(in.Rest());
  }
  const std::string note = LayoutNote(lines, kind);
  FUZZ_CHECK(note.find_first_of("\r\n") == std::string::npos, "a note of more than one line");
  // This holds only because the listed line numbers are capped.
  FUZZ_CHECK(note.size() <= 200, "a note that grows with the text");
  FUZZ_CHECK(note == Expected(lines, kind), note.c_str());
  return 0;
}
