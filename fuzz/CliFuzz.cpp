// The command line with any arguments: words of its own language, names of
// files made for the run and free text, in any order, with a project file
// and a template of any bytes. Everything runs in a folder of its own: the
// free text can name nothing outside it (no "/", no ".."), the files to
// pack are a few small ones, and every file the command says it wrote must
// lie inside; no temporary file may stay.

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/Cli.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

constexpr size_t kMaxArgs = 16;
// What an argument can be; an empty word stands for free text.
const char* const kWords[] = {"render",
                              "pack",
                              "--help",
                              "-h",
                              "help",
                              "--project",
                              "--nfo-template",
                              "--diz-template",
                              "--charset",
                              "cp866",
                              "cp1251",
                              "--out",
                              "--force",
                              "--png",
                              "--archive",
                              "--base",
                              "--level",
                              "9",
                              "0",
                              "--on-failure",
                              "abort",
                              "ignore",
                              "retry-once",
                              "--",
                              "p.vkp",
                              "t.asc",
                              "out",
                              "out/",
                              "in/a.txt",
                              "in/b.bin",
                              "in",
                              "in/sub/c.txt",
                              "r.zip",
                              "out/r.zip",
                              "missing",
                              ".",
                              "-x",
                              ""};
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Free text as an argument that stays inside the run's folder.
std::string Contained(std::string text) {
  for (char& c : text)
    if (c == '/') c = '_';
  if (text == "..") text = "_";
  // A leading dot would make names that read like temporary files.
  if (text.size() > 1 && text[0] == '.') text.insert(0, "f");
  return text;
}

// A temporary sibling: "." + name + "." + six letters or digits.
bool TemporaryName(const std::string& name) {
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
  for (size_t i = name.size() - 6; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The program folder with the shipped data and templates, made once.
const std::string& ProgramFolder() {
  static const std::string folder = [] {
    std::string exe = fuzz::ScratchFolder() + "/exe/";
    std::filesystem::create_directories(exe);
    std::filesystem::copy(VARNOCK_ASSETS "/Data", exe + "Data", std::filesystem::copy_options::recursive);
    std::filesystem::copy(VARNOCK_ASSETS "/Templates", exe + "Templates", std::filesystem::copy_options::recursive);
    return exe;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t options = in.Byte();
  const std::string project = in.Text();
  const std::string templateBytes = in.Text();
  std::vector<std::string> args;
  while (!in.Empty() && args.size() < kMaxArgs) {
    const std::string word = kWords[in.Byte() % kWordCount];
    args.push_back(word.empty() ? Contained(in.Text()) : word);
  }

  CliContext context;
  context.exeFolder = ProgramFolder();
  context.today = Date{2024, 2, 29};
  context.stderrIsTerminal = (options & 1) != 0;

  // A fresh folder for every run: the inputs, an output folder, nothing else.
  const std::string work = fuzz::ScratchFolder() + "/work";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work + "/in/sub");
  std::filesystem::create_directories(work + "/out");
  fuzz::PutFile(work + "/p.vkp", project);
  fuzz::PutFile(work + "/t.asc", templateBytes);
  fuzz::PutFile(work + "/in/a.txt", "Read me first.\r\n");
  fuzz::PutFile(work + "/in/b.bin", std::string(3000, '\x5A'));
  fuzz::PutFile(work + "/in/sub/c.txt", templateBytes);
  // The engine names its inputs relative to the folder it started in.
  static const std::filesystem::path started = std::filesystem::current_path();
  std::error_code entered;
  std::filesystem::current_path(std::filesystem::u8path(work), entered);
  FUZZ_CHECK(!entered, "cannot enter the run's folder");

  std::ostringstream out, err;
  int status = -1;
  try {
    status = RunCli(args, context, out, err);
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, e.what());
  }
  std::error_code left;
  std::filesystem::current_path(started, left);
  FUZZ_CHECK(!left, "cannot leave the run's folder");
  FUZZ_CHECK(status >= 0 && status <= 2, "an exit status outside 0..2");

  std::istringstream said(out.str());
  for (std::string line; std::getline(said, line);) {
    if (line.rfind("Wrote ", 0) != 0) continue;
    std::filesystem::path written = line.substr(6);
    if (written.is_relative()) written = work / written;
    written = std::filesystem::weakly_canonical(written);
    const std::string inside = (std::filesystem::weakly_canonical(work) / "").string();
    FUZZ_CHECK(written.string().rfind(inside, 0) == 0, line.c_str());
    FUZZ_CHECK(std::filesystem::is_regular_file(written), line.c_str());
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(work))
    FUZZ_CHECK(!TemporaryName(entry.path().filename().string()), entry.path().string().c_str());
  return 0;
}
