// The convert command: every file as UTF-8 text or a web page, as each file
// command makes its outputs.
#include "cli/ConvertCommand.h"

#include <optional>

#include "cli/EachFileCommand.h"
#include "platform/Path.h"
#include "render/TextExport.h"

namespace varnock {

// Parses the --to format and the shared file options, then hands every file to RunEachFile with
// ExportText as the maker of its output.
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  EachFileOptions options;
  std::optional<TextExport> format;
  std::string problem = ParseEachFileArgs(
      args, options,
      [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        if (words[i] != "--to") return false;
        if (const std::string* v = OptionValue(words, i, bad)) {
          if (*v == "utf8")
            format = TextExport::Utf8;
          else if (*v == "html")
            format = TextExport::Html;
          else
            bad = "--to takes utf8 or html, not '" + *v + "'";
        }
        // True means the word was taken even when bad now holds a problem, so WalkPackArgs reports
        // that problem instead of an unknown option.
        return true;
      },
      "no files to convert");
  // Nothing sets format unless --to was given, so this check must come before *format is read
  // below.
  if (problem.empty() && !format) problem = "--to utf8 or --to html is needed";
  if (!problem.empty()) return UsageProblem("convert", problem, err);

  const bool html = *format == TextExport::Html;
  const EachFileWords words{"convert", ExportSuffix(*format), html ? "HTML page" : "UTF-8 text", "converted",
                            "converted to"};
  const auto prepare = [&]() -> MakeOutput {
    // Captures format and options by reference; RunEachFile calls prepare and the maker before it
    // returns, while both still exist.
    return [&](const std::string& file, const std::string&, const std::string& bytes,
               std::ostream&) -> std::optional<std::string> {
      // The last path element of the file, not the whole path, titles the page.
      return ExportText(*format, bytes, options.page, LastElement(file));
    };
  };
  return RunEachFile(words, options, prepare, out, err);
}

}  // namespace varnock
