// The terminal question, POSIX form.
#include "platform/Terminal.h"

#include <unistd.h>

namespace varnock {

bool ErrorStreamIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace varnock
