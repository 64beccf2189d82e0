// Read every file, make every output, refuse before the first write, then
// write them: for every command that makes one file of each file it is given.
#include "cli/EachFileCommand.h"

#include <ostream>
#include <utility>

#include "cli/RenderNotes.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace varnock {
namespace {

std::optional<CodePage> CodePageFromName(const std::string& name) {
  if (name == "cp437") return CodePage::Cp437;
  if (name == "cp866") return CodePage::Cp866;
  if (name == "cp1251") return CodePage::Cp1251;
  return std::nullopt;
}

std::string Prefix(const EachFileWords& words) { return std::string("varnock-cli ") + words.command + ": "; }

// Two files of one name made into one folder, or an output that would take
// the place of a file given: one of them would be lost. Says which, or
// nothing when every output has a place of its own.
std::string OutputClash(const EachFileWords& words, const std::vector<std::string>& files,
                        const std::vector<std::string>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < files.size(); ++j) {
      if (j < i && SameFile(outputs[i], outputs[j]))
        return "\"" + EscapeControlCharacters(files[j]) + "\" and \"" + EscapeControlCharacters(files[i]) +
               "\" would both be " + words.madeAs + " \"" + EscapeControlCharacters(outputs[i]) + "\"";
      if (SameFile(outputs[i], files[j]))
        return std::string("The ") + words.output + " of \"" + EscapeControlCharacters(files[i]) +
               "\" would replace \"" + EscapeControlCharacters(files[j]) + "\", which is " + words.made + " too";
    }
  }
  return {};
}

}  // namespace

const std::string* OptionValue(const std::vector<std::string>& words, size_t& i, std::string& problem) {
  if (i + 1 >= words.size()) {
    problem = "option " + words[i] + " needs a value";
    return nullptr;
  }
  return &words[++i];
}

std::string ParseEachFileArgs(const std::vector<std::string>& args, EachFileOptions& options, const TakeOption& take,
                              const char* noFiles) {
  std::string problem =
      WalkPackArgs(args, options.files, [&](const std::vector<std::string>& words, size_t& i, std::string& bad) {
        if (take(words, i, bad)) return true;
        const std::string& a = words[i];
        if (a == "--force") {
          options.force = true;
          return true;
        }
        if (a != "--codepage" && a != "--out") return false;
        const std::string* v = OptionValue(words, i, bad);
        if (v == nullptr) return true;
        if (a == "--out") {
          options.outFolder = *v;
        } else if (const std::optional<CodePage> page = CodePageFromName(*v)) {
          options.page = *page;
        } else {
          bad = "--codepage takes cp437, cp866 or cp1251, not '" + *v + "'";
        }
        return true;
      });
  if (!problem.empty()) return problem;
  if (options.files.empty()) return noFiles;
  return {};
}

int UsageProblem(const std::string& command, const std::string& problem, std::ostream& err) {
  err << "varnock-cli " << command << ": " << EscapeControlCharacters(problem) << ". Try 'varnock-cli " << command
      << " --help'.\n";
  return 2;
}

int RunEachFile(const EachFileWords& words, const EachFileOptions& options, const std::function<MakeOutput()>& prepare,
                std::ostream& out, std::ostream& err) {
  const std::string prefix = Prefix(words);
  // The outputs of the files the patterns matched are this command's own: a
  // pattern that matched one made before leaves it out, rather than making
  // a picture of a picture.
  const auto outputsOf = [&](const std::vector<std::string>& files) {
    std::vector<std::string> outputs;
    outputs.reserve(files.size());
    const std::string suffix = std::string(".") + words.suffix;
    for (const std::string& file : files)
      outputs.push_back(options.outFolder ? JoinPath(*options.outFolder, LastElement(file) + suffix) : file + suffix);
    return outputs;
  };
  const std::vector<std::string> files = FilesNamed(options.files, outputsOf(FilesNamed(options.files, {})));
  const std::vector<std::string> outputs = outputsOf(files);
  if (const std::string clash = OutputClash(words, files, outputs); !clash.empty()) {
    err << prefix << clash << ". Nothing written.\n";
    return 2;
  }

  const MakeOutput make = prepare();
  int status = 0;
  std::vector<NoteFile> made;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string bytes;
    try {
      bytes = ReadWholeFile(files[i]);
    } catch (const FileError& e) {
      err << prefix << e.what() << " Nothing written.\n";
      return 2;
    }
    if (std::optional<std::string> output = make(files[i], outputs[i], bytes, err))
      made.push_back({outputs[i], std::move(*output), {}, {}});
    else
      status = 1;
  }
  if (!options.force && !RefuseExisting(PathsOf(made), words.command, err)) return 2;
  if (!made.empty() && options.outFolder && !options.outFolder->empty()) {
    try {
      MakeFolders(*options.outFolder);
    } catch (const FileError& error) {
      err << prefix << EndSentence(error.what()) << "\n";
      return 2;
    }
  }
  if (!WriteNoteFiles(made, words.command, out, err)) return 2;
  return status;
}

}  // namespace varnock
