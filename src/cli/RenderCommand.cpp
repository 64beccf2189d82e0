// varnock-cli render: the start record, an optional project, both passes,
// and the two files written exactly as the preview pages would hold them.
#include <cerrno>
#include <optional>
#include <ostream>

#include "cli/Cli.h"
#include "output/NameCheck.h"
#include "platform/File.h"
#include "png/PictureFont.h"
#include "png/TextPicture.h"
#include "png/TextPictureSession.h"
#include "release/ProjectFile.h"
#include "release/ReleaseFileName.h"
#include "release/StartRecord.h"
#include "render/LayoutCheck.h"
#include "render/Render.h"

namespace varnock {
namespace {

struct RenderOptions {
  std::optional<std::string> project, nfoTemplate, dizTemplate;
  Charset charset = Charset::Cp866;
  std::string outFolder = ".";
  bool force = false;
  bool png = false;
  PictureLook pngLook = PictureLook::Vga;
};

// Parses the options; returns an error text, empty when fine.
std::string ParseOptions(const std::vector<std::string>& args, RenderOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& into) -> bool {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--force") {
      o.force = true;
    } else if (a == "--png") {
      o.png = true;
    } else if (a == "--png-font") {
      if (!value(v)) return "option " + a + " needs a value";
      const std::optional<PictureLook> look = PictureLookFromName(v);
      if (!look) return "--png-font takes vga, vga9 or modern, not '" + v + "'";
      o.pngLook = *look;
    } else if (a == "--project" || a == "--nfo-template" || a == "--diz-template" || a == "--out" || a == "--charset") {
      if (!value(v)) return "option " + a + " needs a value";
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
      else if (v == "cp1251")
        o.charset = Charset::Cp1251;
      else
        return "--charset takes cp866 or cp1251, not '" + v + "'";
    } else {
      return "unknown option '" + a + "'";
    }
  }
  return {};
}

struct Output {
  std::string path;
  std::string bytes;
  LineList lines;
  std::string layoutNote;
};

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                     std::ostream& err) {
  RenderOptions options;
  if (const std::string problem = ParseOptions(args, options); !problem.empty()) {
    err << "varnock-cli render: " << problem << ". Try 'varnock-cli --help'.\n";
    return 2;
  }
  const WorkingPaths paths = BuildWorkingPaths(context.exeFolder);
  TReleaseInfo record;
  LineList nfoTemplate, dizTemplate;
  try {
    record = MakeStartData(paths, context.today).record;
    if (options.project) {
      // A project the user names must be there; the window's silent
      // defaults are for files it offers itself.
      ReadWholeFile(*options.project, kDefaultReadLimit);
      // A template or any other file is no project: rendering it as one
      // would fill every field with "Not available" without a word.
      if (!IsProjectFile(*options.project))
        throw FileError("File \"" + *options.project + "\" is not a project: it has no [Release Information] section",
                        EINVAL);
      record = LoadProject(*options.project, context.today, context.dateFormat);
    }
    nfoTemplate = LoadTemplateFile(options.nfoTemplate.value_or(paths.defaultNfo));
    dizTemplate = LoadTemplateFile(options.dizTemplate.value_or(paths.defaultDiz));
  } catch (const FileError& e) {
    err << "varnock-cli render: " << e.what() << "\n";
    return 2;
  }

  // Named as the window's Save names it: the Windows-1251 suffix in the
  // file system's encoding.
  const std::string nfoName = FileSystemName(NfoFileName(record));
  if (!IsPlainFileName(nfoName)) {
    err << "varnock-cli render: the suffix \"" << record.cbSuffix
        << "\" would put the NFO file outside the output folder; nothing written.\n";
    return 2;
  }

  int status = 0;
  std::vector<Output> outputs;
  const std::string folder =
      options.outFolder.empty() || options.outFolder.back() == '/' ? options.outFolder : options.outFolder + "/";
  const auto pass = [&](const LineList& tpl, TemplateKind kind, const std::string& name, const char* failure) {
    try {
      LineList lines = RenderTemplate(tpl, kind, record, options.charset, context.dateFormat);
      std::string bytes = JoinLinesCrLf(lines);
      std::string note = LayoutNote(lines, kind);
      outputs.push_back({folder + name, std::move(bytes), std::move(lines), std::move(note)});
    } catch (const RenderError& e) {
      err << failure << " (" << e.what() << ")\n";
      status = 1;
    }
  };
  pass(nfoTemplate, TemplateKind::Nfo, nfoName, "Can't create NFO preview!");
  pass(dizTemplate, TemplateKind::Diz, "file_id.diz", "Can't create DIZ preview!");

  // The pictures show the bytes in the code page the preview pages would
  // use for this charset.
  const CodePage pictureCodePage = options.charset == Charset::Cp1251 ? CodePage::Cp1251 : CodePage::Cp866;
  std::optional<TextPictureSession> pictureSession;
  if (options.png) {
    pictureSession.emplace();
    std::string fontNote;
    const PictureFont font = ChoosePictureFont(options.pngLook, context.screenFontPath, fontNote);
    if (!fontNote.empty()) err << "varnock-cli render: " << fontNote << ".\n";
    const size_t texts = outputs.size();
    for (size_t i = 0; i < texts; ++i) {
      try {
        outputs.push_back({outputs[i].path + ".png", TextPicturePng(outputs[i].lines, pictureCodePage, font), {}, {}});
      } catch (const TextPictureError& e) {
        // The text is what the release needs; its picture is left out.
        err << "varnock-cli render: " << e.what() << "; " << outputs[i].path << ".png not written.\n";
        status = 1;
      }
    }
  }

  if (!options.force) {
    for (const Output& o : outputs) {
      if (FileExists(o.path) || FolderExists(o.path)) {
        err << "varnock-cli render: " << o.path << " exists; use --force to replace it. Nothing written.\n";
        return 2;
      }
    }
  }
  for (const Output& o : outputs) {
    try {
      WriteFileAtomically(o.path, o.bytes);
      out << "Wrote " << o.path << "\n";
    } catch (const FileError& e) {
      err << "varnock-cli render: " << e.what() << "\n";
      return 2;
    }
  }
  // Notes only: the files are written as rendered and the status stays.
  for (const Output& o : outputs)
    if (!o.layoutNote.empty()) err << o.layoutNote << "\n";
  return status;
}

}  // namespace varnock
