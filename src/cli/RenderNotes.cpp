// The notes as render and release make them: record, templates, passes and
// the writes.
#include "cli/RenderNotes.h"

#include <ostream>

#include "output/NameCheck.h"
#include "output/SaveNotes.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/Text.h"
#include "release/ProjectFile.h"
#include "release/ReleaseFileName.h"

namespace varnock {

bool TakeNotesOption(const std::vector<std::string>& args, size_t& i, NotesOptions& o, std::string& problem) {
  const std::string& a = args[i];
  if (a == "--force") {
    o.force = true;
    return true;
  }
  if (a != "--project" && a != "--nfo-template" && a != "--diz-template" && a != "--out" && a != "--charset")
    return false;
  if (i + 1 >= args.size()) {
    problem = "option " + a + " needs a value";
    return true;
  }
  const std::string& v = args[++i];
  if (a == "--project")
    o.project = v;
  else if (a == "--nfo-template")
    o.nfoTemplate = v;
  else if (a == "--diz-template")
    o.dizTemplate = v;
  else if (a == "--out")
    o.outFolder = v;
  else if (v == "cp866")
    o.charset = Charset::Cp866;
  else if (v == "cp437")
    o.charset = Charset::Cp437;
  else if (v == "cp1251")
    o.charset = Charset::Cp1251;
  else
    problem = "--charset takes cp866, cp437 or cp1251, not '" + v + "'";
  return true;
}

SessionPlace CliSessionPlace(const CliContext& context, std::string settingsPath) {
  SessionPlace place;
  place.exeFolder = context.exeFolder;
  place.settingsPath = std::move(settingsPath);
  place.today = [today = context.today] { return today; };
  place.dateFormat = context.dateFormat;
  return place;
}

RenderedNotes RenderNotes(ReleaseSession& session, const NotesOptions& options, const std::string& command,
                          std::ostream& err) {
  const std::string prefix = "varnock-cli " + command + ": ";
  RenderedNotes notes;
  try {
    session.Start(-1);
    notes.record = session.StartRecord();
    if (options.project) {
      // A project the user names must be there; the window's silent
      // defaults are for files it offers itself. One past the size of INI
      // files is refused as the window's Open project refuses it.
      if (const std::string tooLarge = ProjectTooLarge(*options.project); !tooLarge.empty())
        throw FileError(tooLarge, OsErrorFor(Fault::kTooLarge));
      ReadWholeFile(*options.project, kIniFileLimit);
      // A template or any other file is no project: rendering it as one
      // would fill every field with "Not available" without a word.
      if (!IsProjectFile(*options.project))
        throw FileError("File \"" + *options.project + "\" is not a project: it has no [Release Information] section.",
                        OsErrorFor(Fault::kInvalid));
      notes.record = LoadProject(*options.project, session.TodayDate(), session.DateFormat());
    }
    // The shipped templates must be there when none is named.
    session.LoadNfoTemplateFile(options.nfoTemplate.value_or(session.Paths().defaultNfo));
    session.LoadDizTemplateFile(options.dizTemplate.value_or(session.Paths().defaultDiz));
  } catch (const FileError& e) {
    err << prefix << EndSentence(e.what()) << "\n";
    notes.status = 2;
    return notes;
  }
  // Named as the window's Save names it, and refused as Save refuses it.
  const std::string nfoName = NfoFileName(notes.record);
  if (const std::string refusal = FileNameRefusal(nfoName); !refusal.empty()) {
    err << prefix << refusal << " Nothing written.\n";
    notes.status = 2;
    return notes;
  }
  // The window asks here; a script answers Yes with --force.
  if (notes.record.cbSuffix.empty() && !options.force) {
    err << prefix << kEmptySuffixNote << " Use --force to write it so. Nothing written.\n";
    notes.status = 2;
    return notes;
  }
  session.SetCharsetItem(options.charset == Charset::Cp1251 ? 0 : 1);
  session.SetDosPage(options.charset == Charset::Cp437 ? DosPage::Cp437 : DosPage::Cp866);
  const PreviewResult preview = session.RenderPreview(notes.record);
  const auto take = [&](const PreviewPass& pass, const std::string& name) {
    if (!pass.rendered) {
      err << pass.failure << " (" << EscapeControlCharacters(pass.reason) << ").\n";
      notes.status = 1;
      return;
    }
    notes.files.push_back({JoinPath(options.outFolder, name), JoinLinesCrLf(pass.lines), pass.lines, pass.note});
  };
  take(preview.nfo, nfoName);
  take(preview.diz, kDizFileName);
  return notes;
}

bool RefuseExisting(const std::vector<std::string>& paths, const std::string& command, std::ostream& err) {
  for (const std::string& path : paths) {
    if (FileExists(path) || FolderExists(path)) {
      // --force is suggested only where it would get the file written: what
      // cannot be replaced (a folder, a pipe, a read-only file) is said as it is.
      try {
        CheckReplaceable(path);
      } catch (const FileError& e) {
        err << "varnock-cli " << command << ": " << e.what() << " Nothing written.\n";
        return false;
      }
      err << "varnock-cli " << command << ": " << EscapeControlCharacters(path)
          << " exists; use --force to replace it. Nothing written.\n";
      return false;
    }
  }
  return true;
}

bool RefuseUnwritable(const std::vector<std::string>& paths, const std::string& command, std::ostream& err) {
  for (const std::string& path : paths) {
    try {
      CheckReplaceable(path);
    } catch (const FileError& e) {
      err << "varnock-cli " << command << ": " << e.what() << " Nothing written.\n";
      return false;
    }
  }
  return true;
}

std::vector<std::string> PathsOf(const std::vector<NoteFile>& files) {
  std::vector<std::string> paths;
  paths.reserve(files.size());
  for (const NoteFile& file : files) paths.push_back(file.path);
  return paths;
}

bool WriteNoteFiles(const std::vector<NoteFile>& files, const std::string& command, std::ostream& out,
                    std::ostream& err) {
  if (!RefuseUnwritable(PathsOf(files), command, err)) return false;
  for (const NoteFile& file : files) {
    try {
      WriteFileAtomically(file.path, file.bytes);
      out << "Wrote " << EscapeControlCharacters(file.path) << "\n";
    } catch (const FileError& e) {
      err << "varnock-cli " << command << ": " << EndSentence(e.what()) << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace varnock
