// Messages of the session, said on the terminal.
#include "cli/TerminalDialogs.h"

#include <ostream>

#include "platform/Text.h"

namespace varnock {

MessageAnswer TerminalDialogs::ShowMessage(const std::string& text, const std::string&, MessageButtons buttons,
                                           MessageIcon) {
  err_ << prefix_ << EscapeControlCharacters(text) << "\n";
  return ClosedBoxAnswer(buttons);
}

}  // namespace varnock
