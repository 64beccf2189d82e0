// Notes on rendered NFO and DIZ text that its usual viewers would show
// broken: NFO viewers are 80 columns wide, file_id.diz readers 45 columns
// by 10 lines.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Text.h"
#include "render/Render.h"

namespace varnock {

inline constexpr size_t kNfoLayoutColumns = 80;
inline constexpr size_t kDizLayoutColumns = 45;
inline constexpr size_t kDizLayoutLines = 10;
// Wide lines named by number in a note; more are shown as "...".
inline constexpr size_t kLayoutNoteListedLines = 10;

// One line of text naming what breaks the layout of `lines` as rendered for
// `kind`, empty when nothing does. Columns are bytes, line numbers 1-based:
//   "NFO: 3 lines wider than 80 columns (lines 12, 40, 41)"
//   "DIZ: 12 lines (10 expected); 2 lines wider than 45 columns (lines 3, 7)"
// A single wide line reads "1 line wider than 80 columns (line 42)".
std::string LayoutNote(const LineList& lines, TemplateKind kind);

}  // namespace varnock
