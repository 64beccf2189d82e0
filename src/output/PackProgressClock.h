// What both windows' Pack progress shares: when it appears, how often it is
// served, the Cancel that stays pressed, and the words it shows. Each window
// draws its own dialog around it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "output/PackProgress.h"

namespace varnock {

class PackProgressClock {
 public:
  using Clock = std::chrono::steady_clock;
  // A Pack that ends sooner shows no progress at all.
  static constexpr int kShowAfterMilliseconds = 500;
  // Longest a Pack goes without serving its window while the overall
  // figure stands still: often enough to paint and to see a Cancel, rarely
  // enough that thousands of small files are not spent on the window system.
  static constexpr int kServeEveryMilliseconds = 50;

  // What a window does with one report.
  enum class Turn {
    kSkip,   // nothing: the report changes nothing worth a round of events
    kServe,  // serve the window's events and update the progress if it is up
    kShow,   // show the progress first, without waiting for it, then serve
  };

  // `now` is the time source, the steady clock unless a test sets one.
  explicit PackProgressClock(int showAfterMilliseconds = kShowAfterMilliseconds,
                             std::function<Clock::time_point()> now = &Clock::now)
      : showAfter_(showAfterMilliseconds), now_(std::move(now)) {}

  // Begin: the clock starts, and a Cancel of an earlier Pack is forgotten.
  void Start();
  // End: the clock stops; nothing is due until the next Start.
  void Stop() noexcept { started_.reset(); }
  // True once a started Pack has run for the delay.
  bool DueToShow() const;
  // The turn of a report of `overallPercent`, with the progress on screen
  // or not: kShow once the delay has passed and it is not, otherwise
  // kServe for the first report of a Pack, for one whose overall figure
  // differs from the last one served, and once kServeEveryMilliseconds
  // have passed since the last served; kSkip for every other.
  Turn TurnOf(int overallPercent, bool shown);

  // Once pressed, Cancel stays pressed until the next Start, whatever the
  // dialog does with its own state afterwards.
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

 private:
  std::chrono::milliseconds showAfter_;
  std::function<Clock::time_point()> now_;
  std::optional<Clock::time_point> started_;
  std::optional<Clock::time_point> served_;
  int servedPercent_ = 0;
  bool cancelled_ = false;
};

// "Packing" or "Testing".
const char* PackStepWord(PackProgress::Step step);
// "<percent>% of this file".
std::string FilePercentText(int percent);

}  // namespace varnock
