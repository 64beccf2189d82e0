// The picture command: read every file, draw every picture, refuse before
// the first write, then write them.
#include "cli/PictureCommand.h"

#include <optional>
#include <ostream>

#include "cli/PackRun.h"
#include "cli/RenderNotes.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "png/PictureFont.h"
#include "png/TextPicture.h"

namespace varnock {
namespace {

constexpr const char* kPrefix = "varnock-cli picture: ";

struct PictureOptions {
  CodePage page = CodePage::Cp437;
  PictureLook look = PictureLook::Vga;
  std::optional<std::string> outFolder;
  bool force = false;
  std::vector<FileArgument> files;
};

std::optional<CodePage> CodePageFromName(const std::string& name) {
  if (name == "cp437") return CodePage::Cp437;
  if (name == "cp866") return CodePage::Cp866;
  if (name == "cp1251") return CodePage::Cp1251;
  return std::nullopt;
}

std::string Parse(const std::vector<std::string>& args, PictureOptions& o) {
  std::string problem =
      WalkPackArgs(args, o.files, [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        const std::string& a = words[i];
        if (a == "--force") {
          o.force = true;
          return true;
        }
        if (a != "--codepage" && a != "--font" && a != "--out") return false;
        if (i + 1 >= words.size()) {
          bad = "option " + a + " needs a value";
          return true;
        }
        const std::string& v = words[++i];
        if (a == "--out") {
          o.outFolder = v;
        } else if (a == "--codepage") {
          const std::optional<CodePage> page = CodePageFromName(v);
          if (page)
            o.page = *page;
          else
            bad = "--codepage takes cp437, cp866 or cp1251, not '" + v + "'";
        } else {
          const std::optional<PictureLook> look = PictureLookFromName(v);
          if (look)
            o.look = *look;
          else
            bad = "--font takes vga, vga9 or modern, not '" + v + "'";
        }
        return true;
      });
  if (!problem.empty()) return problem;
  if (o.files.empty()) return "no files to draw";
  return {};
}

// Two files of one name drawn into one folder, or a picture that would
// take the place of a file to draw: one of them would be lost. Says which,
// or nothing when every picture has a place of its own.
std::string OutputClash(const std::vector<std::string>& files, const std::vector<std::string>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < files.size(); ++j) {
      if (j < i && SameFile(outputs[i], outputs[j]))
        return "\"" + EscapeControlCharacters(files[j]) + "\" and \"" + EscapeControlCharacters(files[i]) +
               "\" would both be drawn as \"" + EscapeControlCharacters(outputs[i]) + "\"";
      if (SameFile(outputs[i], files[j]))
        return "The picture of \"" + EscapeControlCharacters(files[i]) + "\" would replace \"" +
               EscapeControlCharacters(files[j]) + "\", which is drawn too";
    }
  }
  return {};
}

}  // namespace

int RunPictureCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                      std::ostream& err) {
  PictureOptions options;
  if (const std::string problem = Parse(args, options); !problem.empty()) {
    err << kPrefix << EscapeControlCharacters(problem) << ". Try 'varnock-cli picture --help'.\n";
    return 2;
  }
  // The pictures of the files the patterns matched are this command's
  // outputs: a pattern that matched one drawn before leaves it out, rather
  // than drawing a picture of a picture.
  const auto picturesOf = [&](const std::vector<std::string>& files) {
    std::vector<std::string> pictures;
    pictures.reserve(files.size());
    for (const std::string& file : files)
      pictures.push_back(options.outFolder ? JoinPath(*options.outFolder, LastElement(file) + ".png") : file + ".png");
    return pictures;
  };
  const std::vector<std::string> files = FilesNamed(options.files, picturesOf(FilesNamed(options.files, {})));
  const std::vector<std::string> outputs = picturesOf(files);
  if (const std::string clash = OutputClash(files, outputs); !clash.empty()) {
    err << kPrefix << clash << ". Nothing written.\n";
    return 2;
  }

  std::string fontNote;
  const PictureFont font = ChoosePictureFont(options.look, context.screenFontPath, fontNote);
  if (!fontNote.empty()) err << kPrefix << EscapeControlCharacters(fontNote) << ".\n";
  int status = 0;
  std::vector<NoteFile> pictures;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string bytes;
    try {
      bytes = ReadWholeFile(files[i]);
    } catch (const FileError& e) {
      err << kPrefix << e.what() << " Nothing written.\n";
      return 2;
    }
    try {
      pictures.push_back({outputs[i], TextPicturePng(TextFileLines(bytes), options.page, font), {}, {}});
    } catch (const TextPictureError& e) {
      // The other pictures are still drawn, as render leaves out only the
      // picture that cannot be made.
      err << kPrefix << EscapeControlCharacters(e.what()) << "; " << EscapeControlCharacters(outputs[i])
          << " not written.\n";
      status = 1;
    }
  }
  if (!options.force && !RefuseExisting(PathsOf(pictures), "picture", err)) return 2;
  if (!pictures.empty() && options.outFolder && !options.outFolder->empty()) {
    try {
      MakeFolders(*options.outFolder);
    } catch (const FileError& error) {
      err << kPrefix << EndSentence(error.what()) << "\n";
      return 2;
    }
  }
  if (!WriteNoteFiles(pictures, "picture", out, err)) return 2;
  return status;
}

}  // namespace varnock
