// The pack command's progress line.
#include "cli/TerminalProgress.h"

#include <ostream>

#include "platform/Text.h"

namespace varnock {
namespace {

// Carriage return to the line's start; erase to its end.
constexpr const char* kLineStart = "\r";
constexpr const char* kEraseLine = "\x1B[K";
// Keeps the line within an 80-column terminal: a long path loses its start.
constexpr size_t kNameColumns = 48;

}  // namespace

bool TerminalProgress::Report(Step step, const std::string& fileName, int filePercent, int overallPercent) {
  // A name is shown, never obeyed: its control characters would move the
  // cursor or recolour the terminal.
  std::string name = EscapeControlCharacters(fileName);
  if (name.size() > kNameColumns) {
    size_t from = name.size() - (kNameColumns - 3);
    // Whole UTF-8 characters only.
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
    name = "..." + name.substr(from);
  }
  const std::string line = "[" + std::to_string(overallPercent) + "%] " +
                           (step == Step::Adding ? "Packing " : "Testing ") + name + " " + std::to_string(filePercent) +
                           "%";
  // A terminal is slow to redraw; the same text is not written twice.
  if (line != shown_) {
    terminal_ << kLineStart << line << kEraseLine << std::flush;
    shown_ = line;
  }
  return false;
}

void TerminalProgress::Clear() noexcept {
  if (shown_.empty()) return;
  try {
    terminal_ << kLineStart << kEraseLine << std::flush;
  } catch (...) {
    // The line only ever helps; a stream that fails takes nothing with it.
  }
  shown_.clear();
}

}  // namespace varnock
