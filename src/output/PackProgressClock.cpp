// The progress's clock, latch and words.
#include "output/PackProgressClock.h"

namespace varnock {

void PackProgressClock::Start() {
  cancelled_ = false;
  started_ = std::chrono::steady_clock::now();
}

bool PackProgressClock::DueToShow() const {
  return started_ && std::chrono::steady_clock::now() - *started_ >= showAfter_;
}

const char* PackStepWord(PackProgress::Step step) { return step == PackProgress::Step::Adding ? "Packing" : "Testing"; }

std::string FilePercentText(int percent) { return std::to_string(percent) + "% of this file"; }

}  // namespace varnock
