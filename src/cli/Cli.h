// varnock-cli: the release core without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/ShortDate.h"
#include "png/FontFiles.h"
#include "png/PsfFont.h"

namespace varnock {

// What the command line takes from its surroundings, injected for tests.
struct CliContext {
  std::string exeFolder;  // with a trailing '/'
  Date today;
  ShortDateFormat dateFormat{"%m/%d/%Y"};
  // stderr is a terminal: pack shows its progress line there.
  bool stderrIsTerminal = false;
  // The screen font of render --png's VGA looks.
  std::string screenFontPath = DefaultScreenFontPath();
};

// Runs one command (args exclude the program name); returns the exit code.
int RunCli(const std::vector<std::string>& args, const CliContext& context, std::ostream& out, std::ostream& err);

// `render`: args exclude the word "render".
int RunRenderCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                     std::ostream& err);

}  // namespace varnock
