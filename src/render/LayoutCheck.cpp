// Layout notes shared by the preview pages and varnock-cli render.
#include "render/LayoutCheck.h"

#include <vector>

namespace varnock {
namespace {

std::string WideLines(size_t count, size_t columns) {
  return std::to_string(count) + (count == 1 ? " line" : " lines") + " wider than " + std::to_string(columns) +
         " columns";
}

std::string NfoNote(const LineList& lines) {
  std::vector<size_t> wide;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > kNfoLayoutColumns) wide.push_back(i + 1);
  if (wide.empty()) return {};
  std::string note = "NFO: " + WideLines(wide.size(), kNfoLayoutColumns) + " (";
  for (size_t i = 0; i < wide.size() && i < kLayoutNoteListedLines; ++i)
    note += (i ? ", " : "") + std::to_string(wide[i]);
  // The note stays one line even when a template is wide throughout.
  if (wide.size() > kLayoutNoteListedLines) note += ", ...";
  return note + ")";
}

std::string DizNote(const LineList& lines) {
  size_t wide = 0;
  for (const std::string& line : lines)
    if (line.size() > kDizLayoutColumns) ++wide;
  std::string note;
  if (lines.size() > kDizLayoutLines)
    note = std::to_string(lines.size()) + " lines (" + std::to_string(kDizLayoutLines) + " expected)";
  if (wide > 0) note += (note.empty() ? "" : "; ") + WideLines(wide, kDizLayoutColumns);
  return note.empty() ? note : "DIZ: " + note;
}

}  // namespace

std::string LayoutNote(const LineList& lines, TemplateKind kind) {
  return kind == TemplateKind::Nfo ? NfoNote(lines) : DizNote(lines);
}

}  // namespace varnock
