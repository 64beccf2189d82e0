// The system's reason for a fault as a message shows it inside a sentence:
// without the full stop that ends SystemReason's text.
#pragma once

#include <string>

#include "platform/OsError.h"

namespace varnock::test {

inline std::string ReasonInASentence(Fault fault) {
  std::string reason = SystemReason(fault);
  if (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason;
}

}  // namespace varnock::test
