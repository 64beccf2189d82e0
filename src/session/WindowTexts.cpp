// The tool bar's table, looked up by command.
#include "session/WindowTexts.h"

namespace varnock {

const ToolBarEntry& ToolButtonOf(ToolCommand command) {
  for (const ToolBarEntry& entry : kToolBarEntries)
    if (!entry.separator && entry.command == command) return entry;
  // Every command has its button; the table above is where it is missing.
  return kToolSeparator;
}

}  // namespace varnock
