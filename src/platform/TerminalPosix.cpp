// The terminal question, POSIX form.
#include <unistd.h>

#include "platform/Terminal.h"

namespace varnock {

bool ErrorStreamIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace varnock
