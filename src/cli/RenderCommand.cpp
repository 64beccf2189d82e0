// varnock-cli render: the start record, an optional project, both passes,
// and the two files written exactly as the preview pages would hold them.
#include <optional>
#include <ostream>

#include "cli/Cli.h"
#include "cli/RenderNotes.h"
#include "cli/TerminalDialogs.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "png/PictureFont.h"
#include "png/TextPicture.h"

namespace varnock {
namespace {

struct RenderOptions {
  NotesOptions notes;
  bool png = false;
  PictureLook pngLook = PictureLook::Vga;
};

// Parses the options; returns an error text, empty when fine.
std::string ParseOptions(const std::vector<std::string>& args, RenderOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string problem;
    if (TakeNotesOption(args, i, o.notes, problem)) {
      if (!problem.empty()) return problem;
    } else if (a == "--png") {
      o.png = true;
    } else if (a == "--png-font") {
      if (i + 1 >= args.size()) return "option " + a + " needs a value";
      const std::string& v = args[++i];
      const std::optional<PictureLook> look = PictureLookFromName(v);
      if (!look) return "--png-font takes vga, vga9 or modern, not '" + v + "'";
      o.pngLook = *look;
    } else {
      return "unknown option " + a;
    }
  }
  return {};
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                     std::ostream& err) {
  RenderOptions options;
  if (const std::string problem = ParseOptions(args, options); !problem.empty()) {
    err << "varnock-cli render: " << EscapeControlCharacters(problem) << ". Try 'varnock-cli render --help'.\n";
    return 2;
  }
  TerminalDialogs dialogs(err, "varnock-cli render: ");
  ReleaseSession session(CliSessionPlace(context), dialogs);
  RenderedNotes notes = RenderNotes(session, options.notes, "render", err);
  if (notes.status == 2) return 2;
  int status = notes.status;
  std::vector<NoteFile>& outputs = notes.files;

  // The pictures show the bytes in the code page the preview pages would
  // use for this charset.
  const CodePage pictureCodePage = NotesCodePage(options.notes.charset);
  if (options.png) {
    std::string fontNote;
    const PictureFont font = ChoosePictureFont(options.pngLook, context.screenFontPath, fontNote);
    if (!fontNote.empty()) err << "varnock-cli render: " << EscapeControlCharacters(fontNote) << ".\n";
    const size_t texts = outputs.size();
    for (size_t i = 0; i < texts; ++i) {
      try {
        outputs.push_back({outputs[i].path + ".png", TextPicturePng(outputs[i].lines, pictureCodePage, font), {}, {}});
      } catch (const TextPictureError& e) {
        // The text is what the release needs; its picture is left out.
        err << "varnock-cli render: " << EscapeControlCharacters(e.what()) << "; "
            << EscapeControlCharacters(outputs[i].path) << ".png not written.\n";
        status = 1;
      }
    }
  }

  if (!options.notes.force && !RefuseExisting(PathsOf(outputs), "render", err)) return 2;
  // Scripts name a fresh folder per build: it is made, as release makes it,
  // when there is something to write into it.
  if (!outputs.empty() && !options.notes.outFolder.empty()) {
    try {
      MakeFolders(options.notes.outFolder);
    } catch (const FileError& error) {
      err << "varnock-cli render: " << EndSentence(error.what()) << "\n";
      return 2;
    }
  }
  if (!WriteNoteFiles(outputs, "render", out, err)) return 2;
  // Notes only: the files are written as rendered and the status stays.
  for (const NoteFile& o : outputs)
    if (!o.layoutNote.empty()) err << EndSentence(o.layoutNote) << "\n";
  return status;
}

}  // namespace varnock
