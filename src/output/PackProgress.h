// What a running Pack tells the person waiting for it, and how it learns
// that they want it to stop; each front end shows it its own way (a
// dialog, a terminal line).
#pragma once

#include <string>

namespace varnock {

class PackProgress {
 public:
  enum class Step { Adding, Testing };

  virtual ~PackProgress() = default;

  // Packing begins: the chooser and the questions are behind it.
  virtual void Begin() = 0;
  // The file being added (its path) or tested (its stored name), UTF-8, with
  // its own and the whole Pack's percentage, 0 to 100. Returning true asks
  // Pack to stop; it is asked on every later call too.
  virtual bool Report(Step step, const std::string& fileName, int filePercent, int overallPercent) = 0;
  // Packing is over, finished, cancelled or left by an error; nothing of the
  // progress may stay on screen after it.
  virtual void End() noexcept = 0;
};

}  // namespace varnock
