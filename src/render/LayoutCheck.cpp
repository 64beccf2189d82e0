// Layout notes shared by the preview pages and varnock-cli render.
#include "render/LayoutCheck.h"

#include <vector>

#include "platform/Text.h"

namespace varnock {
namespace {

// "N lines wider than C columns (lines a, b, c)": the numbers in brackets
// are 1-based line numbers, said as such, at most kLayoutNoteListedLines of
// them. The NFO and the DIZ note word their wide lines alike.
std::string WideLines(const LineList& lines, size_t columns) {
  std::vector<size_t> wide;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > columns) wide.push_back(i + 1);
  if (wide.empty()) return {};
  std::string note = CountOf(wide.size(), "line", "lines") + " wider than " + CountOf(columns, "column", "columns") +
                     " (" + (wide.size() == 1 ? "line " : "lines ");
  for (size_t i = 0; i < wide.size() && i < kLayoutNoteListedLines; ++i)
    note += (i ? ", " : "") + std::to_string(wide[i]);
  // The note stays one line even when a template is wide throughout.
  if (wide.size() > kLayoutNoteListedLines) note += ", ...";
  return note + ")";
}

std::string NfoNote(const LineList& lines) {
  const std::string wide = WideLines(lines, kNfoLayoutColumns);
  return wide.empty() ? wide : "NFO: " + wide;
}

std::string DizNote(const LineList& lines) {
  std::string note;
  if (lines.size() > kDizLayoutLines)
    note = std::to_string(lines.size()) + " lines (" + std::to_string(kDizLayoutLines) + " expected)";
  const std::string wide = WideLines(lines, kDizLayoutColumns);
  if (!wide.empty()) note += (note.empty() ? "" : "; ") + wide;
  return note.empty() ? note : "DIZ: " + note;
}

}  // namespace

std::string LayoutNote(const LineList& lines, TemplateKind kind) {
  return kind == TemplateKind::Nfo ? NfoNote(lines) : DizNote(lines);
}

}  // namespace varnock
