// The process's current folder moved for the length of a check, as a
// console's would be, and moved back afterwards.
#pragma once

#include <string>

#include "platform/Path.h"

namespace varnock::test {

class InFolder {
 public:
  explicit InFolder(const std::string& folder) : previous_(CurrentFolder()) { ChangeFolder(folder); }
  ~InFolder() { ChangeFolder(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace varnock::test
