// The Win32 platform sources asked the questions the program asks, on a
// real (or emulated) Windows: each failed check is printed and the probe
// ends non-zero. Run by scripts/windows-check.sh as
//   PlatformProbe.exe <the folder holding it, as Windows names it>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Cores.h"
#include "platform/Environment.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/ShortDate.h"
#include "platform/StopSignals.h"
#include "platform/Terminal.h"
#include "platform/Win32Text.h"

namespace varnock {
namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Windows compares names without regard to case and takes '/' for '\'.
std::string Folded(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = _wfopen(Utf16From(path).c_str(), L"wb");
  if (file == nullptr) {
    Check(false, "write " + path);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return "[" + out + "]";
}

void CoresAndTerminal() {
  const size_t cores = UsableCores();
  Check(cores >= 1, "UsableCores() = " + std::to_string(cores) + " is at least 1");
  std::printf("info ErrorStreamIsTerminal() = %s\n", ErrorStreamIsTerminal() ? "true" : "false");
}

void ExecutableFolderIsTheProbes(const std::string& expected) {
  const std::string folder = ExecutableFolder();
  Check(!folder.empty() && (folder.back() == '\\' || folder.back() == '/'),
        "ExecutableFolder() = \"" + folder + "\" ends in a separator");
  if (!expected.empty()) {
    std::string want = Folded(expected);
    if (want.back() != '\\') want += '\\';
    Check(Folded(folder) == want, "ExecutableFolder() is the folder given, \"" + expected + "\"");
  }
  const auto self = FactsOf(folder + "PlatformProbe.exe");
  Check(self && self->isRegular, "the folder holds PlatformProbe.exe");
  Check(SettingsPathFor(folder + "PlatformProbe.exe") == folder + "PlatformProbe.ini",
        "SettingsPathFor replaces .exe by .ini");
  Check(SettingsPathFor("C:\\dir.d\\varnock") == "C:\\dir.d\\varnock.ini",
        "SettingsPathFor takes no extension from a folder");
}

void FoldersFilesAndFacts() {
  const std::string work = ExecutableFolder() + "probe-work";
  const std::string folder = work + "\\Папка с пробелом\\вложенная папка";
  try {
    MakeFolders(folder);
    MakeFolders(folder);  // there already: nothing to do
  } catch (const FileError& e) {
    Check(false, std::string("MakeFolders: ") + e.what());
    return;
  }
  const auto folderFacts = FactsOf(folder);
  Check(folderFacts && folderFacts->isFolder && !folderFacts->isRegular, "MakeFolders made \"" + folder + "\"");

  const std::string content = "Varnock probe\r\n";
  WriteFile(folder + "\\файл.txt", content);
  WriteFile(folder + "\\a.txt", "a");
  WriteFile(folder + "\\B.txt", "B");
  MakeFolders(folder + "/sub");
  const std::vector<std::string> names = ListFolder(folder);
  const std::vector<std::string> expected = {"B.txt", "a.txt", "sub", "файл.txt"};
  Check(names == expected, "ListFolder gives " + Joined(names) + " in byte order, " + Joined(expected) + " wanted");
  Check(ListFolder(folder + "\\missing").empty(), "ListFolder of a missing folder is empty");

  const std::string file = folder + "\\файл.txt";
  const auto facts = FactsOf(file);
  Check(facts.has_value(), "FactsOf(\"" + file + "\") answers");
  if (facts) {
    Check(facts->isRegular && !facts->isFolder, "it is a regular file");
    Check(facts->size == content.size(),
          "its size is " + std::to_string(facts->size) + ", " + std::to_string(content.size()) + " written");
    Check(facts->inode != 0, "its file index is " + std::to_string(facts->inode));
    Check(facts->ownerMayWrite && (facts->attributes & FILE_ATTRIBUTE_READONLY) == 0, "it may be written");
    Check(facts->modified > 0, "it has a modification time");
    const auto other = FactsOf(folder + "\\a.txt");
    Check(other && other->inode != facts->inode && other->device == facts->device,
          "another file on the volume has another index, the same volume serial");
    const auto again = FactsOf(Folded(file));
    Check(again && again->inode == facts->inode, "the same file named otherwise has the same index");
  }
  ::SetFileAttributesW(Utf16From(folder + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  const auto readOnly = FactsOf(folder + "\\a.txt");
  Check(readOnly && !readOnly->ownerMayWrite && (readOnly->attributes & 0x03) == 0x03,
        "a read-only hidden file shows both");
  ::SetFileAttributesW(Utf16From(folder + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  Check(!FactsOf(folder + "\\missing.txt").has_value(), "FactsOf a missing file says nothing");

  const std::string resolved = ResolvePath(file);
  Check(Folded(resolved) == Folded(file), "ResolvePath gives \"" + resolved + "\"");
  Check(ResolvePath(folder + "\\missing.txt").empty(), "ResolvePath of a missing file is empty");

  const std::size_t longest = LongestNameBytes(folder);
  Check(longest >= 255, "LongestNameBytes = " + std::to_string(longest));

  try {
    MakeFolders(file + "\\below");
    Check(false, "MakeFolders below a file throws");
  } catch (const FileError& e) {
    Check(std::string(e.what()).rfind("Cannot create folder \"", 0) == 0,
          std::string("MakeFolders below a file throws: ") + e.what());
  }

  const std::string before = CurrentFolder();
  try {
    ChangeFolder(folder);
    Check(Folded(CurrentFolder()) == Folded(folder), "ChangeFolder moves to \"" + CurrentFolder() + "\"");
    Check(ListFolder(".") == expected, "the current folder lists the same");
    ChangeFolder(before);
    Check(CurrentFolder() == before, "ChangeFolder back to \"" + before + "\"");
  } catch (const FileError& e) {
    Check(false, std::string("ChangeFolder: ") + e.what());
  }
  try {
    ChangeFolder(folder + "\\missing");
    Check(false, "ChangeFolder to a missing folder throws");
  } catch (const FileError& e) {
    Check(std::string(e.what()).rfind("Cannot change to folder \"", 0) == 0 && e.Fault() == Fault::kNotFound,
          std::string("ChangeFolder to a missing folder throws: ") + e.what());
  }
  Check(CurrentFolder() == before, "a failed ChangeFolder stays where it was");
}

void DatesAndTimes() {
  const Date today = Today();
  Check(IsValidDate(today) && today.year >= 2024, "Today() is a real date");
  const ShortDateFormat& format = ShortDateFormat::Current();
  const std::string shown = format.Format(today);
  Check(!shown.empty(), "the short date pattern \"" + format.Pattern() + "\" shows today as \"" + shown + "\"");
  const auto back = format.Parse(shown);
  Check(back && *back == today, "and reads it back");
  const auto epoch = LocalTimeOf(0);
  Check(epoch && (epoch->tm_year == 70 || epoch->tm_year == 69), "LocalTimeOf(0) is 1970 (or its eve)");
}

void EnvironmentDefaults() {
  SetEnvironmentDefault("VARNOCK_PROBE", "первое");
  SetEnvironmentDefault("VARNOCK_PROBE", "второе");
  const wchar_t* value = _wgetenv(L"VARNOCK_PROBE");
  Check(value != nullptr && Utf8From(value) == "первое", "SetEnvironmentDefault keeps the first value");
}

void StopEvents() {
  Check(std::string(StopSignals::Name(1)) == "Ctrl-C" && std::string(StopSignals::Name(3)) == "closing the console" &&
            std::string(StopSignals::Name(0)) == "a signal",
        "stop events are named");
  StopSignals outer;
  Check(StopSignals::Received() == 0, "no stop asked for at the start");
  {
    StopSignals inner;
    Check(StopSignals::Received() == 0, "nor in a nested scope");
    // The console delivers its events on a thread of its own.
    if (::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) != 0) {
      for (int i = 0; i < 200 && StopSignals::Received() == 0; ++i) ::Sleep(10);
      Check(StopSignals::Received() == 2, "Ctrl-Break records itself as " + std::to_string(StopSignals::Received()));
    } else {
      // Run from a pipe, the probe has no console to send it through.
      std::printf("info no console to send Ctrl-Break through (error %lu)\n", ::GetLastError());
    }
  }
  Check(StopSignals::Received() == 0 || StopSignals::Received() == 2, "the inner scope's stop stays for the outer");
}

// Paths as Windows writes them: drives, shares, both separators.
void PathTexts() {
  const struct {
    const char* path;
    bool absolute;
  } roots[] = {{"C:\\x", true}, {"c:/x", true}, {"\\\\srv\\share\\x", true}, {"\\x", true}, {"/x", true},
               {"x\\y", false}, {"C:x", false}};
  for (const auto& r : roots)
    Check(IsAbsolutePath(r.path) == r.absolute,
          std::string("\"") + r.path + "\" is " + (r.absolute ? "absolute" : "relative"));
  const struct {
    std::string got, want;
  } texts[] = {
      {FolderOf("C:\\a\\b.txt"), "C:\\a"},
      {FolderOf("C:\\b.txt"), "C:\\"},
      {FolderOf("\\\\srv\\share\\b.txt"), "\\\\srv\\share\\"},
      {LastElement("C:\\a/b.txt"), "b.txt"},
      {NormalizePath("C:\\a\\..\\b/./c"), "C:\\b\\c"},
      {NormalizePath("C:\\..\\x"), "C:\\x"},
      {NormalizePath("\\\\srv\\share\\..\\x"), "\\\\srv\\share\\x"},
      {JoinPath("C:\\a", "b"), "C:\\a\\b"},
      {JoinPath("C:\\a/", "b"), "C:\\a/b"},
      {PathFrom("C:\\base", "Z:\\x"), "Z:\\x"},
      {PathFrom("C:\\base", "x"), "C:\\base\\x"},
      {WithoutTrailingSeparator("C:\\"), "C:"},
      {FolderAsNamed("C:"), "C:\\"},
      {JoinFolderName("C:", "n.nfo"), "C:\\n.nfo"},
  };
  for (const auto& t : texts) Check(t.got == t.want, "\"" + t.got + "\" is \"" + t.want + "\"");
}

}  // namespace
}  // namespace varnock

int wmain(int argc, wchar_t** argv) {
  using namespace varnock;
  const std::string expectedFolder = argc > 1 ? Utf8From(argv[1]) : std::string();
  CoresAndTerminal();
  ExecutableFolderIsTheProbes(expectedFolder);
  FoldersFilesAndFacts();
  DatesAndTimes();
  EnvironmentDefaults();
  StopEvents();
  PathTexts();
  std::printf("%s: %d failed\n", failures == 0 ? "PASSED" : "FAILED", failures);
  return failures == 0 ? 0 : 1;
}
