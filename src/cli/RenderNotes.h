// What varnock-cli's render and release share: their common options, the
// record and templates read as the window starts, the two passes, and the
// files written as Save writes them.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "release/ReleaseInfo.h"
#include "render/Render.h"
#include "session/ReleaseSession.h"

namespace varnock {

struct NotesOptions {
  std::optional<std::string> project, nfoTemplate, dizTemplate;
  Charset charset = Charset::Cp866;
  std::string outFolder = ".";
  bool force = false;
};

// True when args[i] is one of the common options; its value is taken and
// `i` moved past it. `problem` says what is wrong, and is left alone when
// nothing is.
bool TakeNotesOption(const std::vector<std::string>& args, size_t& i, NotesOptions& options, std::string& problem);

// One file to write: its path, its bytes, and the text lines they came from.
struct NoteFile {
  std::string path;
  std::string bytes;
  LineList lines;
  std::string layoutNote;  // what its viewers would show broken, or empty
};

// The paths of `files`, in their order.
std::vector<std::string> PathsOf(const std::vector<NoteFile>& files);

struct RenderedNotes {
  TReleaseInfo record;
  // The NFO ("<suffix>.nfo", named as Save names it) and "file_id.diz" in
  // the output folder, those that rendered, in this order.
  std::vector<NoteFile> files;
  // 0 both rendered; 1 a pass failed; 2 an input could not be read, the
  // suffix is no plain file name, or it is empty without --force (`files`
  // is then empty).
  int status = 0;
};

// The session of a command: the program's folder, and its settings file
// when one is given (render reads none: its options say it all).
SessionPlace CliSessionPlace(const CliContext& context, std::string settingsPath = {});

// The session's start (the start record), the project over it, the
// templates (the shipped defaults beside the program unless named), and
// Preview's two passes in the options' charset. Every problem is told on
// `err` prefixed "varnock-cli <command>: ", or with the window's "Can't
// create NFO preview!" / "Can't create DIZ preview!".
RenderedNotes RenderNotes(ReleaseSession& session, const NotesOptions& options, const std::string& command,
                          std::ostream& err);

// False, with the first one named on `err`, when any of `paths` exists (a
// file or a folder): nothing is to be written then.
bool RefuseExisting(const std::vector<std::string>& paths, const std::string& command, std::ostream& err);

// False, with the refusal of the first named on `err` and "Nothing
// written.", when any of `paths` could not be replaced at all: a name too
// long, a folder, a device or a pipe, a read-only file, another user's link
// in a shared folder. Checked for every output before the first is written.
bool RefuseUnwritable(const std::vector<std::string>& paths, const std::string& command, std::ostream& err);

// Writes each file whole or not at all, as Save does, with "Wrote <path>" on
// `out`, after RefuseUnwritable found all of them writable. Stops at the
// first that cannot be written (its text on `err`) and returns false; the
// files before it stay written.
bool WriteNoteFiles(const std::vector<NoteFile>& files, const std::string& command, std::ostream& out,
                    std::ostream& err);

}  // namespace varnock
