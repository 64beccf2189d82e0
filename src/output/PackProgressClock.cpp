// The progress's clock, latch and words.
#include "output/PackProgressClock.h"

namespace varnock {

void PackProgressClock::Start() {
  cancelled_ = false;
  started_ = now_();
  // Forgetting the last serve makes the first report of the new Pack always served.
  served_.reset();
}

bool PackProgressClock::DueToShow() const { return started_ && now_() - *started_ >= showAfter_; }

PackProgressClock::Turn PackProgressClock::TurnOf(int overallPercent, bool shown) {
  const Clock::time_point now = now_();
  Turn turn = Turn::kServe;
  // Showing outranks skipping. With 40% served 20 ms ago, another 40% is skipped, but 41%, or 40%
  // once 50 ms have passed, is served.
  if (!shown && started_ && now - *started_ >= showAfter_)
    turn = Turn::kShow;
  else if (served_ && overallPercent == servedPercent_ &&
           now - *served_ < std::chrono::milliseconds(kServeEveryMilliseconds))
    return Turn::kSkip;
  // Both kServe and kShow record this moment and percentage, so the next skip is measured from
  // here.
  served_ = now;
  servedPercent_ = overallPercent;
  return turn;
}

const char* PackStepWord(PackProgress::Step step) { return step == PackProgress::Step::Adding ? "Packing" : "Testing"; }

std::string FilePercentText(int percent) { return std::to_string(percent) + "% of this file"; }

}  // namespace varnock
