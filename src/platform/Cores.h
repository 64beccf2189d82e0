// How many cores the process may run on.
#pragma once

#include <cstddef>

namespace varnock {

// The cores of the process's CPU set (a container's or taskset's limit; the
// process's affinity mask on Windows), never less than one.
size_t UsableCores();

}  // namespace varnock
