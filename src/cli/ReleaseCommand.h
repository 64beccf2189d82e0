// `varnock-cli release`: Preview, Save and Pack it! in one command, for
// release scripts.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace varnock {

// varnock-cli release --project FILE [--nfo-template FILE] [--diz-template FILE]
//                     [--charset cp866|cp437|cp1251] [--out DIR] [--force]
//                     [--level 0-9] [--on-failure abort|ignore|retry-once]
//                     [--names cp866|utf8] FILE...
// `args` exclude the word "release". Renders the notes as render does,
// writes them into the output folder as Save does, and packs them with the
// files into the archive the window's Pack it! would name, in that folder,
// each under its bare name. The release file name fields, InsteadSpace and
// the lower-case option come from the project and the window's settings
// file beside the program, and so do the names in the archive unless
// --names says otherwise. Exit status as pack's; "Wrote <path>" on `out`
// for every file written.
int RunReleaseCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                      std::ostream& err);

}  // namespace varnock
