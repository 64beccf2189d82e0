// Whether a person watches the program's output.
#pragma once

namespace varnock {

// True when the standard error stream is a terminal (a console on Windows),
// where a progress line can be rewritten in place.
bool ErrorStreamIsTerminal();

}  // namespace varnock
