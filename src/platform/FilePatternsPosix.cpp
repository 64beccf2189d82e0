// Arguments on POSIX: the shell expanded them already.
#include "platform/FilePatterns.h"

namespace varnock {

PatternFiles FilesOfArgument(const std::string& argument) { return {false, {argument}}; }

}  // namespace varnock
