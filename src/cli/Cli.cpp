// Command dispatch and help.
#include "cli/Cli.h"

#include <ostream>
#include <string>
#include <string_view>

#include "cli/ConvertCommand.h"
#include "cli/PackCommand.h"
#include "cli/PictureCommand.h"
#include "cli/ReleaseCommand.h"
#include "platform/ExeFolder.h"
#include "platform/ProgramFolders.h"
#include "platform/Text.h"
#include "session/ProgramHelp.h"

namespace varnock {
namespace {

// The overview, each command's section and the closing line, in the order
// the whole help prints them; a command's --help prints its section alone.
constexpr const char* kHelpOverview = R"(Usage: varnock-cli COMMAND [OPTIONS]

Commands:
  render   Render the release notes (NFO) and file_id.diz from a release record.
  pack     Pack files into a ZIP archive and test every entry.
  release  Render, save and pack a release in one go, as the window's
           Preview, Save and Pack it! do.
  picture  Draw any NFO, DIZ or other 8-bit text file as a PNG picture.
  convert  Turn any NFO, DIZ or other 8-bit text file into UTF-8 text or a
           web page.

On Windows, the FILE arguments of pack, release, picture and convert may hold
* and ?, matched as the system's search matches them (letters without regard
to case, hidden files too, folders never), in name order; the archive, notes,
SFV, pictures or converted files the command writes are left out of the
matches, and a pattern that matches nothing is a file that is not there.
)";

// This is the only section that holds the "{fonts}" placeholder. SectionText swaps it for
// kSharedFontsHelp or kOwnFontsHelp, so the font sources it prints depend on the system the
// program was built for.
constexpr const char* kRenderHelp = R"(  varnock-cli render [--project FILE] [--nfo-template FILE] [--diz-template FILE]
                     [--charset cp866|cp437|cp1251] [--out DIR] [--force]
                     [--png] [--png-font vga|vga9|modern]

    The record starts as the window starts it, from the Data files (see
    Files below); --project then sets every field from a project file (.vkp).
    --nfo-template, --diz-template  templates to use (default: the shipped
                                    Templates/NFO/default.asc and
                                    Templates/DIZ/file_id.asc, see Files)
    --charset    cp866 (default) converts values to the DOS code page
                 CP866, cp437 to the DOS code page CP437 (a character the
                 page lacks becomes byte 0x7F); cp1251 writes them in
                 Windows-1251
    --out DIR    folder for "<suffix>.nfo" and "file_id.diz" (default: the
                 current folder; made when missing)
    --force      replace output files that exist, and write the NFO of an
                 empty suffix as ".nfo"
    --png        also write each text as a picture beside it,
                 "<suffix>.nfo.png" and "file_id.diz.png": light grey on
                 black, one cell per byte, drawn in the charset's code page;
                 a picture past 16,384 pixels a side or 256 MiB is left out
    --png-font   the pictures' look: vga (default) draws 8x16 cells with
                 the VGA text font FullCyrSlav-VGA16.psf.gz, as NFO viewers
                 show the art; vga9 draws 9x16 cells whose line and block
                 characters run on into the ninth column; modern draws
                 DejaVu Sans Mono. Without the VGA font file the pictures
                 are drawn modern, with a note on stderr.
{fonts}
    A rendered text that its viewers would show broken is noted on stderr
    (an NFO line wider than 80 columns; a file_id.diz longer than 10 lines
    or wider than 45 columns); the files are written as rendered all the same.

    The NFO is named as the window's Save names it; a suffix holding a
    character that Windows forbids in a file name (\ / : * ? " < > | or a
    control character) is refused, and an empty one, which would write the
    hidden file ".nfo", is refused without --force. A project, template or
    other input that is not a regular file (a pipe, a device) is refused.

    Exit status: 0 done; 1 a template could not be rendered or a picture was
    left out (the other files are still written); 2 bad usage, a file that
    cannot be read or written, a project that is no project, an output file
    that exists without --force, a suffix that is not a plain file name, or
    an empty suffix without --force.
)";

// Where the fonts come from, as FontFiles looks for them: only beside the
// program where the system shares no packages' files (Windows), else there
// first and then where the packages put them.
constexpr const char* kSharedFontsHelp = R"(                 The fonts come from the Fonts folder beside the program,
                 else from /usr/share/consolefonts/ (package
                 console-setup-linux) and /usr/share/fonts/truetype/dejavu/
                 (package fonts-dejavu-core)
)";
// This text is indented like kSharedFontsHelp so that either one sits under the --png-font text.
// Its trailing newline, followed by the newline after "{fonts}", leaves a blank line before the
// next paragraph.
constexpr const char* kOwnFontsHelp = R"(                 The fonts come only from the Fonts folder beside
                 varnock-cli.exe
)";

// Each section starts with its own indented usage line. A command's --help puts kUsageLine in
// front of it, and the whole help puts a blank line there instead.
constexpr const char* kPackHelp = R"(  varnock-cli pack --archive FILE [--base DIR] [--level 0-9]
                   [--on-failure abort|ignore|retry-once]
                   [--names cp866|utf8] FILE...

    --archive FILE  the archive to create, relative to the current folder;
                    it is written beside its name and replaces an archive of
                    that name only when packing is done
    --base DIR      folder the stored names start at (default: the folder
                    of the first file): a file below it is stored under its
                    path from there, any other file under its name alone,
                    so no stored name is absolute or holds ".."
    --level N       compression level, 0 (stored) to 9 (default 9)
    --on-failure    answer when a file cannot be packed (also one that is
                    missing or no regular file) or an entry fails its test:
                    abort (default) stops packing, ignore goes on without
                    it, retry-once tries once more, then aborts; the
                    failure's text goes to stderr
    --names         how names are stored: cp866 (default) in the DOS code
                    page, with their UTF-8 form in an extra field; utf8 as
                    UTF-8 with the entry's UTF-8 flag, which every current
                    reader shows right

    All the files go in as one update, compressed across every core, or
    none of them do: packing that stops early (abort, an error, SIGINT,
    SIGTERM, SIGHUP) keeps an archive of that name as it was, and with none
    there writes none. A signal ignored when pack starts (nohup, a
    background job) stays ignored. Two different files that would be stored
    under one name (case, or characters the DOS code page lacks) are a
    failed file, never a silent replacement; so is a file written to while
    it is packed. An archive that is also one of the files (by name or
    through a link) is refused before anything is written; so is an
    archive whose file name (not its folders) holds a character Windows
    forbids in a file name (\ / : * ? " < > | or a control character),
    and, on Windows, an archive named for a device (CON, PRN, AUX, NUL,
    COM1-COM9, LPT1-LPT9, with any extension) or held open by another
    program that lets nobody delete it.

    On a terminal, a line on stderr shows the file being packed or tested
    and how far packing is; it is erased when packing ends.

    Exit status: 0 every file packed and every entry tested; 1 a file or an
    entry failed; 2 bad usage or an error that stopped packing; 130, 143 or
    129 stopped by SIGINT, SIGTERM or SIGHUP (on Windows: Ctrl-C,
    Ctrl-Break or closing the console). A signal that comes once the
    archive is whole and taking its name stops nothing: a line says so and
    names the archive, and the status is the one the packing earned.
)";

// This is only the printed text. The options release accepts are decided by RunReleaseCommand, so
// this section has to be changed along with that parser.
constexpr const char* kReleaseHelp = R"(  varnock-cli release --project FILE [--nfo-template FILE] [--diz-template FILE]
                      [--charset cp866|cp437|cp1251] [--out DIR] [--force]
                      [--level 0-9] [--on-failure abort|ignore|retry-once]
                      [--names cp866|utf8] [--sfv] FILE...

    Renders the NFO and file_id.diz from the project as render does (same
    templates, charset and defaults), writes them into --out (default: the
    current folder; made when missing) as the window's Save names them, and
    packs them with the given files into --out/<archive name>, as pack
    does, then tests it.
    The archive is named as the window's Pack it! names it: release file
    name, the InsteadSpace character, file-name type, "-", suffix, ".zip",
    with the release file name fields in small letters when "Use lower case
    in Release filename" is on; both options are read from the window's
    settings file (varnock.ini, see Files below). The names in the
    archive follow the window's "Names in archive" there too, unless
    --names (as in pack) is given.
    --sfv        also write the archive's SFV beside it, "<archive name>.sfv"
                 (".zip" replaced): a comment line "; Varnock <version>
                 <date and time>" and "<archive file name> <CRC-32>", the
                 CRC-32 read from the finished archive on the disk before
                 it takes its name. It is written only when every file was
                 packed and every entry tested (exit status 0). Whenever
                 the archive is replaced without a new SFV (no --sfv, a
                 file passed over, an entry that failed, an SFV that could
                 not be written), an SFV of its name that lists that
                 archive alone is removed, and one that lists other files
                 too is left; a line on stderr says which. An existing SFV
                 is replaced with --force, as the archive is, and refuses
                 the release without it.

    Every file is stored under its bare name. A release file whose name is
    that of a note or of another file (case, or characters the DOS code
    page lacks) is a failed file, as in pack.

    Nothing is written when a template fails to render, when the NFO or
    archive name holds a character that Windows forbids in a file name
    (\ / : * ? " < > | or a control character), when the archive's name
    is a device's on Windows, when the suffix is empty or a note or the
    archive exists without --force, when the archive or a note is also
    one of the files (--force or not; a pattern leaves the notes and the
    archive out), when an output could not be written the way it would be
    (each is tried first: a folder that takes no new file refuses the
    release even where old notes there could be rewritten), or (unless
    --on-failure ignore) when a given file is not a file. Packing that
    stops early leaves the notes written and no archive (or the previous
    one as it was). One line "Wrote <path>" on stdout per file written;
    progress on a terminal as pack shows it.

    Exit status: as pack's (0, 1, 2, 128 + signal); a template that fails
    to render is 2.
)";

constexpr const char* kPictureHelp = R"(  varnock-cli picture [--codepage cp437|cp866|cp1251] [--font vga|vga9|modern]
                      [--out DIR] [--force] FILE...

    Draws each file as render --png draws the notes: light grey on black,
    one cell per byte, each byte through the code page, the picture as wide
    as the widest line. Lines end at CR LF, a lone CR or a lone LF; the
    text ends at the first byte 0x1A, DOS's end of file.
    --codepage   the page the bytes are shown in: cp437 (default), the IBM
                 PC's, in which most NFO art is drawn; cp866, the DOS
                 Cyrillic page; cp1251, Windows-1251
    --font       vga (default), vga9 or modern, as render's --png-font
    --out DIR    folder for the pictures, "<file name>.png" (made when
                 missing); without it each picture is "<FILE>.png" beside
                 its file
    --force      replace pictures that exist

    Every file is read and drawn before anything is written; one "Wrote
    <path>" line on stdout per picture. A picture past 16,384 pixels a
    side or 256 MiB is left out with a message, and the others are written.

    Exit status: 0 done; 1 a picture was left out; 2 bad usage, a file that
    cannot be read or written, a picture that exists without --force, or
    two pictures of one name (nothing written then).
)";

// Like every section except render's, this one holds no "{fonts}", so SectionText returns it
// unchanged.
constexpr const char* kConvertHelp = R"(  varnock-cli convert --to utf8|html [--codepage cp437|cp866|cp1251]
                      [--out DIR] [--force] FILE...

    Turns each file into text an editor or a browser shows as the previews
    and pictures do: each byte as its character in the code page, and the
    control bytes 0x01-0x1F and 0x7F as a DOS screen draws them (a smiling
    face for 0x01, a house for 0x7F).
    --to utf8    "<FILE>.txt": UTF-8 without a byte-order mark; TAB, CR and
                 LF stay as they are, NUL stays NUL, and 0x1A and what
                 follows it are converted too, so converting the text back
                 to the code page gives the same bytes
    --to html    "<FILE>.html": a web page titled with the file's name, the
                 text up to the first byte 0x1A (as picture shows it) silver
                 on black in monospaced lines as high as the font, so that
                 the art joins; http://, https:// and www. addresses are
                 links. The page loads nothing from anywhere else.
    --codepage   the page the bytes are in: cp437 (default), cp866 or cp1251,
                 as picture's
    --out DIR    folder for the outputs, "<file name>.txt" or ".html" (made
                 when missing); without it each is written beside its file
    --force      replace outputs that exist

    Every file is read and converted before anything is written; one "Wrote
    <path>" line on stdout per output.

    Exit status: 0 done; 2 bad usage, a file that cannot be read or
    written, an output that exists without --force, or two outputs of one
    name (nothing written then).
)";

// Only WholeHelp prints this, after the last command section and before the Files part; a single
// command's help leaves it out.
constexpr const char* kHelpClosing = R"(  varnock-cli --help     Show this text; COMMAND --help shows that command's
                         part alone.
  varnock-cli --version  Show the name and version.
)";

// The command word is what HelpOf compares with both the first argument and the word after "help",
// so one entry serves both "pack --help" and "help pack".
struct CommandHelp {
  const char* command;
  const char* section;
};

// WholeHelp prints the sections in this order. HelpOf scans the table from the front, so if a
// command word appeared twice, the first entry would always win.
constexpr CommandHelp kCommandHelp[] = {{"render", kRenderHelp},
                                        {"pack", kPackHelp},
                                        {"release", kReleaseHelp},
                                        {"picture", kPictureHelp},
                                        {"convert", kConvertHelp}};

// A section as this system prints it.
std::string SectionText(const CommandHelp& help) {
  // The section is copied into a std::string so that the placeholder can be replaced by longer
  // text without touching the constant.
  std::string text = help.section;
  constexpr std::string_view kFonts = "{fonts}";
  // Only the first "{fonts}" is replaced. kSystemSharesPackageFiles chooses between the text that
  // also names the system's package folders and the text that names only the Fonts folder beside
  // the program.
  if (const size_t at = text.find(kFonts); at != std::string::npos)
    text.replace(at, kFonts.size(), kSystemSharesPackageFiles ? kSharedFontsHelp : kOwnFontsHelp);
  return text;
}

// The whole help goes to out for --help and to err when no arguments are given. The Files part is
// built from the same settings path the window's release settings use, so both name the same file.
std::string WholeHelp(const CliContext& context) {
  // The overview already ends in a newline, so each "\n" added below makes a blank line between
  // parts. With five sections, seven separators are added: five before the sections, one before
  // the closing, and one before Files.
  std::string text = kHelpOverview;
  // Appending to `text` in place grows one string; the text built so far is never copied again.
  for (const CommandHelp& help : kCommandHelp) (text += "\n") += SectionText(help);
  (text += "\n") += kHelpClosing;
  // The settings file release reads, as it names it.
  return (text += "\n") +=
         FilesHelp(ProgramFoldersOf(context.exeFolder, SettingsPathFor(context.exeFolder + "varnock")));
}

// What a command's own help starts with; its section gives the rest.
constexpr const char* kUsageLine = "Usage:\n";

// The help of `command`; nothing for no command.
const CommandHelp* HelpOf(const std::string& command) {
  // The comparison is exact and case-sensitive, so "Render" and the empty string both find nothing
  // and return null.
  for (const CommandHelp& help : kCommandHelp)
    if (command == help.command) return &help;
  return nullptr;
}

}  // namespace

// The result is the process's exit status: 0 for help and --version, 2 for no arguments or an
// unknown command, and otherwise whatever the command returns.
int RunCli(const std::vector<std::string>& args, const CliContext& context, std::ostream& out, std::ostream& err) {
  // With no arguments nothing was asked for, so the whole help goes to err with status 2. "--help"
  // prints the same text to out with status 0.
  if (args.empty()) {
    err << WholeHelp(context);
    return 2;
  }
  const std::string& command = args.front();
  // The command word is dropped, so each Run...Command sees only its own options and files.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // This is checked before any command. "help pack" prints "Usage:\n" and the pack section; "help
  // foo" or a bare "help" prints the whole help. Every case here returns status 0.
  if (command == "--help" || command == "-h" || command == "help") {
    // "help COMMAND" is COMMAND --help.
    const CommandHelp* help = rest.empty() ? nullptr : HelpOf(rest.front());
    if (help != nullptr)
      out << kUsageLine << SectionText(*help);
    else
      out << WholeHelp(context);
    return 0;
  }
  // --version counts only as the first argument; in "render --version" it reaches render's own
  // parser.
  if (command == "--version") {
    out << VersionText("varnock-cli");
    return 0;
  }
  // Every command answers --help before it looks at its other options.
  const CommandHelp* help = HelpOf(command);
  // The help request is honoured before the command parses anything, so "release --help" prints
  // its section even when required options such as --project are missing or wrong.
  for (const std::string& arg : rest) {
    // An unknown command has no section, so the scan stops at once and the call falls through to
    // the unknown-command error. After "--" the arguments are operands, so in "pack --archive
    // a.zip -- --help" the last one is passed on as a file name.
    if (help == nullptr || arg == "--") break;
    // Only the exact "--help" or "-h" counts, found anywhere before "--"; for example "render
    // --out x -h" prints render's section and writes nothing.
    if (arg == "--help" || arg == "-h") {
      out << kUsageLine << SectionText(*help);
      return 0;
    }
  }
  // The commands take different parts of the context: pack gets only whether stderr is a terminal,
  // convert gets none of it, and render, release and picture get all of it.
  if (command == "render") return RunRenderCommand(rest, context, out, err);
  if (command == "pack") return RunPackCommand(rest, out, err, context.stderrIsTerminal);
  if (command == "release") return RunReleaseCommand(rest, context, out, err);
  if (command == "picture") return RunPictureCommand(rest, context, out, err);
  if (command == "convert") return RunConvertCommand(rest, out, err);
  // The word is escaped before it is echoed, so control characters in the argument are not written
  // raw to err. The status is 2, the same as for bad usage.
  err << "varnock-cli: unknown command '" << EscapeControlCharacters(command) << "'. Try 'varnock-cli --help'.\n";
  return 2;
}

}  // namespace varnock
