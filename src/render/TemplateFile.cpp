// Template files into line lists.
#include "platform/File.h"
#include "render/Render.h"

namespace varnock {

LineList LoadTemplateFile(const std::string& path) { return SplitLines(ReadWholeFile(path)); }

}  // namespace varnock
