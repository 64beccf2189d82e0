// What both windows' Pack progress shares: when it appears, the Cancel that
// stays pressed, and the words it shows. Each window draws its own dialog
// around it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "output/PackProgress.h"

namespace varnock {

class PackProgressClock {
 public:
  // A Pack that ends sooner shows no progress at all.
  static constexpr int kShowAfterMilliseconds = 500;

  explicit PackProgressClock(int showAfterMilliseconds = kShowAfterMilliseconds) : showAfter_(showAfterMilliseconds) {}

  // Begin: the clock starts, and a Cancel of an earlier Pack is forgotten.
  void Start();
  // End: the clock stops; nothing is due until the next Start.
  void Stop() noexcept { started_.reset(); }
  // True once a started Pack has run for the delay.
  bool DueToShow() const;

  // Once pressed, Cancel stays pressed until the next Start, whatever the
  // dialog does with its own state afterwards.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

 private:
  std::chrono::milliseconds showAfter_;
  std::optional<std::chrono::steady_clock::time_point> started_;
  bool cancelled_ = false;
};

// "Packing" or "Testing".
const char* PackStepWord(PackProgress::Step step);
// "<percent>% of this file".
std::string FilePercentText(int percent);

}  // namespace varnock
