// varnock-cli pack's progress line: one line on a terminal, rewritten in
// place, gone when packing ends. Never asks to cancel.
#pragma once

#include <iosfwd>
#include <string>

#include "output/PackProgress.h"

namespace varnock {

class TerminalProgress : public PackProgress {
 public:
  // Writes to `terminal`, which the caller knows to be a terminal.
  explicit TerminalProgress(std::ostream& terminal) : terminal_(terminal) {}

  void Begin() override {}
  bool Report(Step step, const std::string& fileName, int filePercent, int overallPercent) override;
  void End() noexcept override { Clear(); }
  // Takes the line away so that a message can be written; the next report
  // puts it back.
  void Clear() noexcept;

 private:
  std::ostream& terminal_;
  std::string shown_;
};

}  // namespace varnock
