// The picture command: every file drawn, as each file command makes its
// outputs.
#include "cli/PictureCommand.h"

#include <optional>
#include <ostream>

#include "cli/EachFileCommand.h"
#include "platform/Text.h"
#include "png/PictureFont.h"
#include "png/TextPicture.h"

namespace varnock {

int RunPictureCommand(const std::vector<std::string>& args, const CliContext& context, std::ostream& out,
                      std::ostream& err) {
  // The first word is the command name that usage problems are prefixed with.
  constexpr EachFileWords kWords{"picture", "png", "picture", "drawn", "drawn as"};
  EachFileOptions options;
  PictureLook look = PictureLook::Vga;
  const std::string problem = ParseEachFileArgs(
      args, options,
      [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        // Any other word is left to ParseEachFileArgs; a bad font name still counts as taken
        // (true), so the caller reports the text in `bad` rather than an unknown option.
        if (words[i] != "--font") return false;
        if (const std::string* v = OptionValue(words, i, bad)) {
          if (const std::optional<PictureLook> chosen = PictureLookFromName(*v))
            look = *chosen;
          else
            bad = "--font takes vga, vga9 or modern, not '" + *v + "'";
        }
        return true;
      },
      "no files to draw");
  if (!problem.empty()) return UsageProblem(kWords.command, problem, err);

  PictureFont font;
  // The font is chosen and its note printed when RunEachFile calls `prepare`, not once per file;
  // the drawing lambda then reuses that one font.
  const auto prepare = [&]() -> MakeOutput {
    std::string fontNote;
    font = ChoosePictureFont(look, context.screenFontPath, fontNote);
    if (!fontNote.empty()) err << "varnock-cli picture: " << EscapeControlCharacters(fontNote) << ".\n";
    // The lambda captures `font` and `options` by reference, so it must not outlive this call.
    return [&](const std::string&, const std::string& output, const std::string& bytes,
               std::ostream& messages) -> std::optional<std::string> {
      try {
        return TextPicturePng(TextFileLines(bytes), options.page, font);
      } catch (const TextPictureError& e) {
        // The other pictures are still drawn, as render leaves out only the
        // picture that cannot be made.
        messages << "varnock-cli picture: " << EscapeControlCharacters(e.what()) << "; "
                 << EscapeControlCharacters(output) << " not written.\n";
        // No bytes means this picture is skipped and only reported; the other files still go
        // through.
        return std::nullopt;
      }
    };
  };
  return RunEachFile(kWords, options, prepare, out, err);
}

}  // namespace varnock
