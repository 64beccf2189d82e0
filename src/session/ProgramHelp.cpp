// The version, usage and files texts of the window and the command line.
#include "session/ProgramHelp.h"

#include "VarnockVersion.h"
#include "platform/ExeFolder.h"

namespace varnock {
namespace {

// The portable paragraph is always part of the help; it opens the "Files:" section.
constexpr const char* kPortableFilesHelp = R"(Files:
  Run from its own folder (the portable folder, the Windows zip), Varnock
  reads the Data files and templates in Data/ and Templates/ beside the
  program, offers Output/ and Projects/ there, and the window keeps its
  settings in varnock.ini beside it (varnock-cli release reads them there).
  It makes none of these folders.
)";

// Indented and without a heading, it continues the "Files:" section and is appended only when
// kSystemSharesPackageFiles is set.
constexpr const char* kInstalledFilesHelp = R"(  Installed by the package (no Data/ beside the program), it reads them
  from /usr/share/varnock, each file from $XDG_DATA_HOME/varnock
  (~/.local/share/varnock when unset) first where the user has put one of
  that name, so templates and Data files are added or replaced without
  root; the settings are $XDG_CONFIG_HOME/varnock/varnock.ini
  (~/.config/varnock/varnock.ini when unset); notes, archives and pictures
  go to ~/Varnock/Output and projects to ~/Varnock/Projects, each made when
  first needed.
)";

// The trailing empty line separates the usage from the files text that WindowHelp appends.
constexpr const char* kWindowUsage = R"(Usage: varnock [FILE.vkp]
Writes NFO and file_id.diz release notes from templates and packs the
release into a ZIP archive, in a window.

  FILE.vkp    open this project at start, as Open Project does
  --help      show this text and end
  --version   show the name and version and end

varnock-cli runs the same work without a window: varnock-cli --help.

)";

}  // namespace

// VersionText("varnock") gives "varnock " followed by VARNOCK_VERSION and a line end.
std::string VersionText(const std::string& program) { return program + " " + VARNOCK_VERSION + "\n"; }

std::string FilesHelp(const ProgramFolders& folders) {
  std::string text = kPortableFilesHelp;
  if (kSystemSharesPackageFiles) text += kInstalledFilesHelp;
  text += "This copy's shipped files: " + folders.shipped + "\n";
  // The own-files line appears only when that folder is known.
  if (!folders.own.empty()) text += "This copy's own files: " + folders.own + "\n";
  // An empty settings path prints "none" rather than an empty name.
  text += "This copy's settings: " + (folders.settingsPath.empty() ? std::string("none") : folders.settingsPath) + "\n";
  return text;
}

std::string WindowHelp(const ProgramFolders& folders) { return kWindowUsage + FilesHelp(folders); }

std::optional<std::string> WindowCommandLineAnswer(const std::vector<std::string>& args,
                                                   const ProgramFolders& folders) {
  // Only the first argument is looked at: "varnock x.vkp --help" returns nullopt, as does any
  // argument that is not one of the three options.
  if (args.empty()) return std::nullopt;
  // "-h" is taken as well, though the usage text lists only "--help".
  if (args.front() == "--help" || args.front() == "-h") return WindowHelp(folders);
  if (args.front() == "--version") return VersionText("varnock");
  return std::nullopt;
}

}  // namespace varnock
