// Command dispatch and help.
#include "cli/Cli.h"
#include "cli/PackCommand.h"

#include <ostream>

namespace varnock {
namespace {

constexpr const char* kHelp = R"(Usage: varnock-cli COMMAND [OPTIONS]

Commands:
  render   Render the release notes (NFO) and file_id.diz from a release record.
  pack     Pack files into a ZIP archive and test every entry.

  varnock-cli render [--project FILE] [--nfo-template FILE] [--diz-template FILE]
                     [--charset cp866|cp1251] [--out DIR] [--force] [--png]

    The record starts as the window starts it, from the Data folder beside
    the program; --project then sets every field from a project file (.vkp).
    --nfo-template, --diz-template  templates to use (default: the shipped
                                    Templates/NFO/default.asc and
                                    Templates/DIZ/file_id.asc beside the program)
    --charset    cp866 (default) converts values to the DOS code page;
                 cp1251 writes them as typed
    --out DIR    folder for "<suffix>.nfo" and "file_id.diz" (default: the
                 current folder)
    --force      replace output files that exist
    --png        also write each text as a picture beside it,
                 "<suffix>.nfo.png" and "file_id.diz.png": light grey on
                 black, one cell per byte, drawn in the charset's code page

    A rendered text that its viewers would show broken is noted on stderr
    (an NFO line wider than 80 columns; a file_id.diz longer than 10 lines
    or wider than 45 columns); the files are written as rendered all the same.

    Exit status: 0 done; 1 a template could not be rendered (the other file
    is still written); 2 bad usage, a file that cannot be read or written, an
    output file that exists without --force, or a suffix that is not a plain
    file name.

  varnock-cli pack --archive FILE [--base DIR] [--level 0-9]
                   [--on-failure abort|ignore|retry-once] FILE...

    --archive FILE  the archive to create, relative to the current folder
                    (an archive of that name is replaced)
    --base DIR      folder the stored names are relative to (default: the
                    folder of the first file)
    --level N       compression level, 0 (stored) to 9 (default 9)
    --on-failure    answer when a file cannot be packed or an entry fails
                    its test: abort (default) ends that step, ignore goes on
                    without it, retry-once tries once more, then aborts;
                    the failure's text goes to stderr

    On a terminal, a line on stderr shows the file being packed or tested
    and how far packing is; it is erased when packing ends.

    Exit status: 0 every file packed and every entry tested; 1 a file or an
    entry failed; 2 bad usage or an error that stopped packing.

  varnock-cli --help   Show this text.
)";

}  // namespace

int RunCli(const std::vector<std::string>& args, const CliContext& context, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kHelp;
    return 2;
  }
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kHelp;
    return 0;
  }
  if (command == "render") return RunRenderCommand(rest, context, out, err);
  if (command == "pack") return RunPackCommand(rest, out, err, context.stderrIsTerminal);
  err << "varnock-cli: unknown command '" << command << "'. Try 'varnock-cli --help'.\n";
  return 2;
}

}  // namespace varnock
