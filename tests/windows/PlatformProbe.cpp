// The Win32 platform sources asked the questions the program asks, on a
// real (or emulated) Windows: each failed check is printed and the probe
// ends non-zero. Run by scripts/windows-check.sh as
//   PlatformProbe.exe <the folder holding it, as Windows names it>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/Cores.h"
#include "platform/Environment.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "platform/Replacement.h"
#include "platform/ShortDate.h"
#include "platform/StopSignals.h"
#include "platform/TempFile.h"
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
  // Each '/' becomes '\' and every other byte goes through tolower; the cast to unsigned char
  // keeps UTF-8 bytes above 127 from reaching tolower as negative values.
  for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

// Writes test data through the C runtime and not through the File code being checked. Utf16From
// lets Cyrillic names reach _wfopen, and "wb" writes "\r\n" as two bytes. A failed open counts as
// a failure and writes nothing.
void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = _wfopen(Utf16From(path).c_str(), L"wb");
  if (file == nullptr) {
    Check(false, "write " + path);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The separator goes before every name but the first, judged by out still being empty: {"B.txt",
// "a.txt"} gives "[B.txt, a.txt]".
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return "[" + out + "]";
}

// Only the core count can fail. Whether the error stream is a terminal depends on how the probe
// was started, so it is printed as "info" and never counted.
void CoresAndTerminal() {
  const size_t cores = UsableCores();
  Check(cores >= 1, "UsableCores() = " + std::to_string(cores) + " is at least 1");
  std::printf("info ErrorStreamIsTerminal() = %s\n", ErrorStreamIsTerminal() ? "true" : "false");
}

// expected is argv[1] as UTF-8, or empty when no argument was given; then only the form of the
// folder is checked.
void ExecutableFolderIsTheProbes(const std::string& expected) {
  const std::string folder = ExecutableFolder();
  Check(!folder.empty() && (folder.back() == '\\' || folder.back() == '/'),
        "ExecutableFolder() = \"" + folder + "\" ends in a separator");
  // Both sides are folded so case and separator spelling do not matter. The wanted folder gets a
  // trailing backslash because ExecutableFolder ends in one: "C:/Probe" becomes "c:\probe\".
  // Folded keeps the length, so want.back() is safe once expected is non-empty.
  if (!expected.empty()) {
    std::string want = Folded(expected);
    if (want.back() != '\\') want += '\\';
    Check(Folded(folder) == want, "ExecutableFolder() is the folder given, \"" + expected + "\"");
  }
  // Proves the folder is the one the running executable lives in, by finding its own file there.
  const auto self = FactsOf(folder + "PlatformProbe.exe");
  Check(self && self->isRegular, "the folder holds PlatformProbe.exe");
  Check(SettingsPathFor(folder + "PlatformProbe.exe") == folder + "PlatformProbe.ini",
        "SettingsPathFor replaces .exe by .ini");
  // The dot in "dir.d" belongs to a folder, so ".ini" is appended to "varnock" instead of
  // replacing ".d\varnock".
  Check(SettingsPathFor("C:\\dir.d\\varnock") == "C:\\dir.d\\varnock.ini",
        "SettingsPathFor takes no extension from a folder");
}

void FoldersFilesAndFacts() {
  const std::string work = ExecutableFolder() + "probe-work";
  // Cyrillic names with spaces make every call below pass through the UTF-8 to UTF-16 conversion.
  const std::string folder = work + "\\Папка с пробелом\\вложенная папка";
  try {
    // MakeFolders creates every missing level. It is called twice because it must also succeed
    // when all the folders already exist.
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
  // "/sub" mixes a forward slash into a backslash path.
  MakeFolders(folder + "/sub");
  const std::vector<std::string> names = ListFolder(folder);
  // Byte order puts 'B' (0x42) before 'a' (0x61), and the Cyrillic name last, since its first
  // UTF-8 byte is above 0x7F. No "." or ".." entries are expected.
  const std::vector<std::string> expected = {"B.txt", "a.txt", "sub", "файл.txt"};
  Check(names == expected, "ListFolder gives " + Joined(names) + " in byte order, " + Joined(expected) + " wanted");
  // A missing folder must give an empty list. An exception here is not caught and would end the
  // probe.
  Check(ListFolder(folder + "\\missing").empty(), "ListFolder of a missing folder is empty");

  const std::string file = folder + "\\файл.txt";
  const auto facts = FactsOf(file);
  Check(facts.has_value(), "FactsOf(\"" + file + "\") answers");
  if (facts) {
    Check(facts->isRegular && !facts->isFolder, "it is a regular file");
    // content is 15 bytes: 13 letters and spaces plus "\r\n".
    Check(facts->size == content.size(),
          "its size is " + std::to_string(facts->size) + ", " + std::to_string(content.size()) + " written");
    Check(facts->inode != 0, "its file index is " + std::to_string(facts->inode));
    Check(facts->ownerMayWrite && (facts->attributes & FILE_ATTRIBUTE_READONLY) == 0, "it may be written");
    Check(facts->modified > 0, "it has a modification time");
    const auto other = FactsOf(folder + "\\a.txt");
    Check(other && other->inode != facts->inode && other->device == facts->device,
          "another file on the volume has another index, the same volume serial");
    // The folded spelling is all lower case, so the same index shows that names are looked up
    // without regard to case.
    const auto again = FactsOf(Folded(file));
    Check(again && again->inode == facts->inode, "the same file named otherwise has the same index");
  }
  ::SetFileAttributesW(Utf16From(folder + "\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  // 0x03 is FILE_ATTRIBUTE_READONLY (0x1) plus FILE_ATTRIBUTE_HIDDEN (0x2). The attributes are set
  // back to normal afterwards, so a later run's _wfopen "wb" can rewrite a.txt.
  const auto readOnly = FactsOf(folder + "\\a.txt");
  Check(readOnly && !readOnly->ownerMayWrite && (readOnly->attributes & 0x03) == 0x03,
        "a read-only hidden file shows both");
  ::SetFileAttributesW(Utf16From(folder + "\\a.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  Check(!FactsOf(folder + "\\missing.txt").has_value(), "FactsOf a missing file says nothing");

  // Compared folded, so a different case or separator spelling in the answer still passes.
  const std::string resolved = ResolvePath(file);
  Check(Folded(resolved) == Folded(file), "ResolvePath gives \"" + resolved + "\"");
  Check(ResolvePath(folder + "\\missing.txt").empty(), "ResolvePath of a missing file is empty");

  const std::size_t longest = LongestNameBytes(folder);
  Check(longest >= 255, "LongestNameBytes = " + std::to_string(longest));

  try {
    // A folder cannot be made below a regular file. Only the prefix of the text is checked,
    // because the rest carries the system's reason.
    MakeFolders(file + "\\below");
    Check(false, "MakeFolders below a file throws");
  } catch (const FileError& e) {
    Check(std::string(e.what()).rfind("Cannot create folder \"", 0) == 0,
          std::string("MakeFolders below a file throws: ") + e.what());
  }

  // The current folder belongs to the whole process and changes how every relative path resolves,
  // so it is saved and must be restored before the later checks.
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
    // A failed change must throw kNotFound and leave the current folder untouched, which the check
    // after the catch confirms.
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
  // The year bound rejects a clock that is unset or reads zero.
  Check(IsValidDate(today) && today.year >= 2024, "Today() is a real date");
  const ShortDateFormat& format = ShortDateFormat::Current();
  // The user's short date pattern must round-trip: formatting today and parsing the text back
  // gives the same Date.
  const std::string shown = format.Format(today);
  Check(!shown.empty(), "the short date pattern \"" + format.Pattern() + "\" shows today as \"" + shown + "\"");
  const auto back = format.Parse(shown);
  Check(back && *back == today, "and reads it back");
  // tm_year counts from 1900, so 70 is 1970. 69 is accepted because west of UTC the epoch falls on
  // the evening of 31 December 1969, local time.
  const auto epoch = LocalTimeOf(0);
  Check(epoch && (epoch->tm_year == 70 || epoch->tm_year == 69), "LocalTimeOf(0) is 1970 (or its eve)");
}

void EnvironmentDefaults() {
  // The second call with the same name must not overwrite the first. Reading back through _wgetenv
  // and Utf8From also checks the Cyrillic value's conversion both ways.
  SetEnvironmentDefault("VARNOCK_PROBE", "первое");
  SetEnvironmentDefault("VARNOCK_PROBE", "второе");
  const wchar_t* value = _wgetenv(L"VARNOCK_PROBE");
  Check(value != nullptr && Utf8From(value) == "первое", "SetEnvironmentDefault keeps the first value");
}

void StopEvents() {
  // The events carry the numbers of the signals they stand for, so that a
  // stopped command ends with 130, 143 or 129 as on Linux.
  Check(std::string(StopSignals::Name(2)) == "Ctrl-C" && std::string(StopSignals::Name(15)) == "Ctrl-Break" &&
            std::string(StopSignals::Name(1)) == "closing the console" &&
            std::string(StopSignals::Name(0)) == "a signal",
        "stop events are named");
  // StopSignals objects nest, and Received reads state they share. Both scopes must start with no
  // stop recorded.
  StopSignals outer;
  Check(StopSignals::Received() == 0, "no stop asked for at the start");
  {
    StopSignals inner;
    Check(StopSignals::Received() == 0, "nor in a nested scope");
    // The console delivers its events on a thread of its own.
    if (::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) != 0) {
      // Group 0 sends the event to every process on this console. The handler runs on another
      // thread, so the probe polls for up to 200 × 10 ms = 2 s before checking for 15.
      for (int i = 0; i < 200 && StopSignals::Received() == 0; ++i) ::Sleep(10);
      Check(StopSignals::Received() == 15, "Ctrl-Break records itself as " + std::to_string(StopSignals::Received()));
    } else {
      // Run from a pipe, the probe has no console to send it through.
      std::printf("info no console to send Ctrl-Break through (error %lu)\n", ::GetLastError());
    }
  }
  // 0 is accepted for the case where no event could be sent. A recorded 15 must survive the inner
  // object's end.
  Check(StopSignals::Received() == 0 || StopSignals::Received() == 15, "the inner scope's stop stays for the outer");
}

// Paths as Windows writes them: drives, shares, both separators.
void PathTexts() {
  // A leading '\' or '/' counts as absolute (rooted on the current drive), while "C:x" is relative
  // to drive C's current folder.
  const struct {
    const char* path;
    bool absolute;
  } roots[] = {{"C:\\x", true}, {"c:/x", true}, {"\\\\srv\\share\\x", true}, {"\\x", true}, {"/x", true},
               {"x\\y", false}, {"C:x", false}};
  for (const auto& r : roots)
    Check(IsAbsolutePath(r.path) == r.absolute,
          std::string("\"") + r.path + "\" is " + (r.absolute ? "absolute" : "relative"));
  // Each result is computed when the table is built. Together they show these rules: a root keeps
  // its separator ("C:\"); ".." never climbs above a drive or share; JoinPath adds '\' only when
  // the first part ends in no separator; an absolute second part wins in PathFrom.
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

// What a call threw: its text and its fault, or nothing.
struct Thrown {
  // The defaults, with no text, are what Throws returns when the call finishes. Appending that
  // empty text to a message adds nothing.
  bool thrown = false;
  std::string text;
  Fault fault = Fault::kNone;
};

// Only FileError is caught; any other exception passes through and ends the probe. The lambdas
// capture by reference, so Checks inside them run and count as usual.
Thrown Throws(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileError& e) {
    return {true, e.what(), e.Fault()};
  }
  return {};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Reads a file back, or says why it could not.
std::string ContentOf(const std::string& path) {
  try {
    // The error text is wrapped in angle brackets, so a failed read shows in the message and
    // differs from any expected content compared here.
    return ReadWholeFile(path);
  } catch (const FileError& e) {
    return std::string("<") + e.what() + ">";
  }
}

// Names in the folder of `path` that look like its writers' temporary files.
std::vector<std::string> SiblingsOf(const std::string& path) {
  std::vector<std::string> found;
  // Every name in the same folder that starts with the file's SiblingPrefix counts. An empty
  // result proves no writer left a temporary file behind.
  const std::string prefix = SiblingPrefix(LastElement(path));
  for (const std::string& name : ListFolder(FolderOf(path)))
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  return found;
}

// Holds a file open the way another program might: with the sharing given.
class ForeignHandle {
 public:
  // OPEN_EXISTING fails rather than creating a file; IsOpen tells whether the open succeeded.
  // share 0 refuses every other open for as long as this object lives.
  ForeignHandle(const std::string& path, DWORD access, DWORD share)
      : handle_(::CreateFileW(Utf16From(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr)) {}
  // Closing in the destructor ends the sharing violation exactly at the end of the holder's scope.
  ~ForeignHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  // Copying is removed so the handle is closed only once.
  ForeignHandle(const ForeignHandle&) = delete;
  ForeignHandle& operator=(const ForeignHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

void FilesCreatedAndReadBack(const std::string& work) {
  const std::string path = work + "\\created.bin";
  std::string bytes = "first line\r\n";
  // The 12-byte line plus all 256 byte values, 0 and 0x1A included, make 268 bytes. Any text-mode
  // translation would change them.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const Thrown failure = Throws([&] {
    File file = File::Create(path);
    file.WriteAll(bytes);
    Check(file.Position() == bytes.size(), "the position after writing is the count written");
    file.Close();
    File again = File::OpenRead(path);
    // The buffer is 10 bytes larger than needed; Read returns the count read, and the resize keeps
    // exactly that, 268 if all is well.
    std::string back(bytes.size() + 10, '\0');
    back.resize(again.Read(back.data(), back.size()));
    Check(back == bytes, "File::Create wrote " + std::to_string(bytes.size()) + " bytes and File::OpenRead reads " +
                             std::to_string(back.size()) + " of them back alike");
    Check(again.Size() == bytes.size() && again.StampAtOpen().size == bytes.size(), "the open file's size is known");
    // A window of ±86400 s around time(nullptr) shows the stamp is in Unix seconds. A value left
    // in FILETIME units counted from 1601 would be far outside it.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const FileStamp stamp = again.Stamp();
    Check(stamp.modifiedSeconds > now - 86400 && stamp.modifiedSeconds < now + 86400 &&
              stamp.modifiedNanoseconds >= 0 && stamp.modifiedNanoseconds < 1000000000,
          "its stamp is today in Unix seconds (" + std::to_string(stamp.modifiedSeconds) + " s " +
              std::to_string(stamp.modifiedNanoseconds) + " ns)");
  });
  // failure.text is empty when nothing was thrown, so the message then ends at the colon.
  Check(!failure.thrown, "creating and reading a file: " + failure.text);

  // A hidden file is made empty as on POSIX, keeping its attribute, where a
  // bare CREATE_ALWAYS is refused.
  ::SetFileAttributesW(Utf16From(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
  const Thrown hidden = Throws([&] { File::Create(path).WriteAll("new"); });
  const DWORD attributes = ::GetFileAttributesW(Utf16From(path).c_str());
  Check(!hidden.thrown && ContentOf(path) == "new" && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_HIDDEN) != 0,
        "File::Create over a hidden file rewrites it and keeps it hidden " + hidden.text);
  ::SetFileAttributesW(Utf16From(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The whole text is compared: "Cannot open file", the quoted path, ". " and the system's reason
// for ERROR_FILE_NOT_FOUND.
void MissingFilesAndFolders(const std::string& work) {
  const std::string missing = work + "\\missing.txt";
  const Thrown open = Throws([&] { File::OpenRead(missing); });
  const std::string wanted = "Cannot open file " + Quoted(missing) + ". " + Win32Reason(ERROR_FILE_NOT_FOUND);
  Check(open.thrown && open.text == wanted && open.fault == Fault::kNotFound,
        "a missing file: " + open.text + " (" + wanted + " wanted)");

  // A folder is refused as kIsFolder by each way of opening: reading, creating and atomic
  // replacement. The last reports "Cannot create file".
  const Thrown folder = Throws([&] { File::OpenRead(work); });
  Check(folder.thrown && folder.fault == Fault::kIsFolder &&
            folder.text == "Cannot open file " + Quoted(work) + ". " + SystemReason(Fault::kIsFolder),
        "a folder opened as a file: " + folder.text);
  const Thrown created = Throws([&] { File::Create(work); });
  Check(created.thrown && created.fault == Fault::kIsFolder, "a folder created as a file: " + created.text);
  const Thrown replaced = Throws([&] { WriteFileAtomically(work, "x"); });
  Check(replaced.thrown && replaced.fault == Fault::kIsFolder &&
            replaced.text == "Cannot create file " + Quoted(work) + ". " + SystemReason(Fault::kIsFolder),
        "a folder replaced by a file: " + replaced.text);
  // Faults with no system text must still get words of their own, not a text starting with "System
  // error".
  Check(SystemReason(Fault::kIsFolder).rfind("System error", 0) != 0 &&
            SystemReason(Fault::kTooLarge).rfind("System error", 0) != 0,
        "faults the system has no text for still read as words: \"" + SystemReason(Fault::kIsFolder) + "\"");

  // "NUL" names a device. Replacing it must fail as kNotRegular, with the exact text checked.
  const Thrown device = Throws([&] { WriteFileAtomically("NUL", "x"); });
  Check(device.thrown && device.fault == Fault::kNotRegular &&
            device.text == "Cannot create file \"NUL\". Not a regular file.",
        "a device is not replaced: " + device.text);
}

void ReplacedWhole(const std::string& work) {
  const std::string path = work + "\\replaced.txt";
  const Thrown twice = Throws([&] {
    WriteFileAtomically(path, "the first content");
    WriteFileAtomically(path, "second");
  });
  Check(!twice.thrown && ContentOf(path) == "second",
        "WriteFileAtomically twice: the second replaces the first (" + ContentOf(path) + ") " + twice.text);
  // SiblingsOf is called once for the check and again for the message.
  Check(SiblingsOf(path).empty(), "and leaves no temporary file: " + Joined(SiblingsOf(path)));

  // A reader of our own shares everything, renaming included; whether the
  // system then lets a name that is open be replaced differs (Wine and
  // older Windows refuse it): either way nothing is lost or left behind.
  const Thrown shared = Throws([&] {
    // The reader lives until the lambda ends, so Commit happens while the file is open for
    // reading.
    const File reader = File::OpenRead(path);
    Replacement replacement = Replacement::Open(path);
    replacement.Output().WriteAll("third");
    replacement.Output().Close();
    replacement.Commit();
  });
  if (shared.thrown) std::printf("info replacing a file that is open for reading: %s\n", shared.text.c_str());
  // Both outcomes are accepted. On a throw, the old "second" must remain and the text must start
  // with the create prefix; otherwise the content must be "third".
  Check(shared.thrown
            ? ContentOf(path) == "second" && shared.text.rfind("Cannot create file " + Quoted(path) + ". ", 0) == 0
            : ContentOf(path) == "third",
        "a Replacement committed while a reader holds the file replaces it whole or not at all");
  Check(SiblingsOf(path).empty(), "and leaves no temporary file: " + Joined(SiblingsOf(path)));
  // Sets "third" whichever way the commit went, so the steps below start from known content.
  WriteFileAtomically(path, "third");

  // One writer finishing first: the other's CommitIfAbsent leaves it alone.
  const std::string fresh = work + "\\fresh.txt";
  const Thrown absent = Throws([&] {
    // Two writers to one new name. early commits first; late then finds the name taken and returns
    // false. The empty SiblingsOf check, made after both objects are gone, shows late's temporary
    // file did not outlive it.
    Replacement late = Replacement::Open(fresh);
    Replacement early = Replacement::Open(fresh);
    early.Output().WriteAll("early");
    late.Output().WriteAll("late");
    Check(early.CommitIfAbsent(), "CommitIfAbsent takes a free name");
    Check(!late.CommitIfAbsent(), "CommitIfAbsent leaves a taken name alone");
  });
  Check(!absent.thrown && ContentOf(fresh) == "early" && SiblingsOf(fresh).empty(),
        "the first writer's file stays, no temporary file is left " + absent.text);

  // What a writer that was killed left is swept; a live writer's file stays.
  const std::string stale = FolderOf(path) + "\\" + SiblingPrefix(LastElement(path)) + "Abc123";
  WriteFile(stale, "left by a writer that is gone");
  const Thrown sweep = Throws([&] {
    // Opening a Replacement must sweep the abandoned file but keep its own sibling.
    // WriteFileAtomically, as a second writer, must then leave live's file alone.
    Replacement live = Replacement::Open(path);
    const std::string own = LastElement(live.SiblingPath());
    Check(SiblingsOf(path) == std::vector<std::string>{own},
          "a new writer sweeps the abandoned file and keeps its own: " + Joined(SiblingsOf(path)));
    WriteFileAtomically(path, "fourth");
    Check(SiblingsOf(path) == std::vector<std::string>{own},
          "another writer meanwhile leaves the live one's file: " + Joined(SiblingsOf(path)));
  });
  // live ends without committing, so its sibling must be gone and the content is the other
  // writer's "fourth".
  Check(!sweep.thrown && ContentOf(path) == "fourth" && SiblingsOf(path).empty(),
        "the discarded writer's file goes with it " + sweep.text);
}

void SharingAndAttributesRefuse(const std::string& work) {
  const std::string path = work + "\\held.txt";
  WriteFile(path, "held");
  {
    // GENERIC_READ with share 0 stands for another program holding the file exclusively.
    const ForeignHandle holder(path, GENERIC_READ, 0);
    Check(holder.IsOpen(), "another handle holds " + path + " without sharing");
    const Thrown open = Throws([&] { File::OpenRead(path); });
    const std::string wanted = "Cannot open file " + Quoted(path) + ". " + Win32Reason(ERROR_SHARING_VIOLATION);
    Check(open.thrown && open.text == wanted && open.fault == Fault::kLocked,
          "File::OpenRead of a file held unshared: " + open.text);
    // Atomic replacement must also fail while the file is held, and (checked after the scope)
    // leave the old content and no temporary file.
    const Thrown replace = Throws([&] { WriteFileAtomically(path, "lost?"); });
    Check(replace.thrown && replace.text.rfind("Cannot create file " + Quoted(path) + ". ", 0) == 0,
          "WriteFileAtomically of a file held unshared fails: " + replace.text);
  }
  Check(ContentOf(path) == "held" && SiblingsOf(path).empty(),
        "the held file stays whole and no temporary file is left: " + ContentOf(path));

  const std::string readOnly = work + "\\read-only.txt";
  WriteFile(readOnly, "keep me");
  ::SetFileAttributesW(Utf16From(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
  // The read-only attribute makes the replacement fail with ERROR_ACCESS_DENIED, mapped to
  // kAccessDenied, and the old content stays.
  const Thrown refused = Throws([&] { WriteFileAtomically(readOnly, "overwritten"); });
  const std::string wanted = "Cannot create file " + Quoted(readOnly) + ". " + Win32Reason(ERROR_ACCESS_DENIED);
  Check(refused.thrown && refused.text == wanted && refused.fault == Fault::kAccessDenied,
        "a read-only file is refused: " + refused.text + " (" + wanted + " wanted)");
  Check(ContentOf(readOnly) == "keep me" && SiblingsOf(readOnly).empty(), "and stays whole: " + ContentOf(readOnly));
  OsError error;
  // Remove must succeed on a read-only file, as unlink does on POSIX.
  Check(Files().Remove(readOnly, error) && !FactsOf(readOnly).has_value(),
        "Remove takes a read-only file away, as unlink does");
}

void SeeksPastFourGigabytes(const std::string& work) {
  const std::string path = work + "\\large.bin";
  // 5 << 30 is 5,368,709,120 bytes, beyond 2^32 = 4,294,967,296, so a 32-bit offset would wrap.
  constexpr std::uint64_t kFar = 5ull << 30;
  const Thrown failure = Throws([&] {
    File file = File::Create(path);
    file.Seek(kFar);
    OsError error;
    // Seeking 0 from the current place asks the seam directly for the position, without going
    // through File.
    const std::int64_t asked = Files().Seek(file.Handle(), 0, SeekFrom::kCurrent, error);
    Check(asked == static_cast<std::int64_t>(kFar) && file.Position() == kFar,
          "a seek to 5 GiB stands there: " + std::to_string(asked));
    // A file that holds no clusters for what was never written costs no
    // disk; where it cannot be sparse, only the seek is checked.
    DWORD returned = 0;
    // Handle().value carries the Win32 handle as a number; it is cast back for DeviceIoControl.
    const HANDLE handle = reinterpret_cast<HANDLE>(file.Handle().value);
    // When the volume refuses sparse files, the lambda returns early and nothing is counted as
    // failed.
    if (::DeviceIoControl(handle, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) == 0) {
      std::printf("info the volume keeps no sparse files: nothing written at 5 GiB\n");
      return;
    }
    file.WriteAll("!");
    // The byte written at offset 5,368,709,120 makes the size 5,368,709,121.
    Check(file.Size() == kFar + 1, "a byte written there makes the file " + std::to_string(file.Size()) + " bytes");
    file.Truncate(10);
    // After Truncate(10), the position must still be kFar + 1, past the new end.
    Check(file.Size() == 10 &&
              Files().Seek(file.Handle(), 0, SeekFrom::kCurrent, error) == static_cast<std::int64_t>(kFar + 1),
          "Truncate cuts it to 10 bytes and keeps the position");
    // Reserve(4) on a 10-byte file leaves 10; Reserve(4096) grows it to 4096.
    Check(Files().Reserve(file.Handle(), 4, error) && file.Size() == 10, "Reserve never shortens a file");
    Check(Files().Reserve(file.Handle(), 4096, error) && file.Size() == 4096, "Reserve makes room to 4096 bytes");
  });
  Check(!failure.thrown, "a file past 4 GiB: " + failure.text);
  OsError ignored;
  // Removal failure is ignored; this is only cleanup of the large file.
  Files().Remove(path, ignored);
}

void IdentitiesAndSpellings(const std::string& work) {
  const std::string one = work + "\\one.txt";
  const std::string two = work + "\\two.txt";
  WriteFile(one, "1");
  WriteFile(two, "2");
  const auto first = IdentityOf(one);
  const auto second = IdentityOf(two);
  Check(first && second && !(*first == *second), "IdentityOf two files differs");
  std::string slashed = one;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  // The same file named with '/' separators must be recognised as the same, and two different
  // files must not be.
  Check(SameFile(one, slashed) && !SameFile(one, two), "SameFile sees " + slashed + " as " + one);

  // The identity a handle tells is the one its name tells.
  const Thrown held = Throws([&] {
    File file = File::OpenRead(slashed);
    HandleFacts facts;
    OsError error;
    // links == 1 because the file was made once, with no further hard links.
    Check(Files().Inspect(file.Handle(), facts, error) && first && facts.identity == *first && facts.links == 1 &&
              facts.isRegular && !facts.isFolder,
          "Inspect gives the handle's file the identity of its name");
  });
  Check(!held.thrown, "opening " + slashed + ": " + held.text);

  // The long form of a drive path names the same files.
  const std::string plain = work + "\\drive.txt";
  // The "\\?\" form and the plain drive path must reach the same file, written one way and read
  // the other.
  const std::string longForm = "\\\\?\\" + plain;
  const Thrown forms = Throws([&] {
    File::Create(longForm).WriteAll("by the long form");
    Check(ContentOf(plain) == "by the long form", "a file made as " + longForm + " reads as " + plain);
    File::Create(plain).WriteAll("by the drive");
    Check(ContentOf(longForm) == "by the drive", "and the other way round");
  });
  Check(!forms.thrown, "drive and long forms: " + forms.text);

  // Longer than MAX_PATH: the seam gives the system the long form itself.
  const std::string deep = work + "\\" + std::string(240 - std::min<size_t>(work.size(), 200) / 10, 'n') + ".txt";
  // If deep still fits within MAX_PATH, a 250-character name is used instead.
  const std::string deeper = deep.size() > MAX_PATH ? deep : work + "\\" + std::string(250, 'm');
  const Thrown longer = Throws([&] {
    File::Create(deeper).WriteAll("far");
    Check(ContentOf(deeper) == "far", "a path of " + std::to_string(deeper.size()) + " characters is written and read");
    OsError error;
    Check(Files().Remove(deeper, error), "and removed");
  });
  Check(!longer.thrown, "a path longer than MAX_PATH: " + longer.text);
}

void LocksClaimWithoutBlocking(const std::string& work) {
  const std::string path = work + "\\locked.txt";
  WriteFile(path, "locked");
  OsError error;
  // Two separate read handles on one file, so the claim can be tested between them.
  const FileHandle first = Files().OpenReadHere(path, error);
  const FileHandle second = Files().OpenReadHere(path, error);
  Check(first.IsOpen() && second.IsOpen(), "two handles open on " + path);
  Check(Files().Lock(first, false, error), "the first takes the claim");
  OsError refused;
  const bool taken = Files().Lock(second, false, refused);
  // The second claim must fail at once as kLocked.
  Check(!taken && refused.fault == Fault::kLocked, "the second is refused it: " + SystemReason(refused));
  // The claim is no lock on the content: the writer's other handle writes.
  const Thrown write = Throws([&] {
    // File::Create through another handle must still write, because the claim does not lock the
    // content.
    File writer = File::Create(path);
    writer.WriteAll("rewritten while claimed");
    writer.Close();
  });
  Check(!write.thrown && ContentOf(path) == "rewritten while claimed",
        "the claimed file is still written and read through other handles " + write.text);
  // The writer gives its file the old one's mode through the lock's handle,
  // which was opened only to read.
  const auto readOnly = [&] {
    const DWORD attributes = ::GetFileAttributesW(Utf16From(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  };
  // Mode bits are mapped to the read-only attribute: 0444 has no owner write bit and sets it, 0644
  // has one and clears it.
  Check(Files().SetMode(first, 0444, error) && readOnly(), "SetMode 0444 through a reading handle makes it read-only");
  Check(Files().SetMode(first, 0644, error) && !readOnly(), "SetMode 0644 makes it writable again");
  Files().Close(first, error);
  // Closing the first handle releases its claim, so the second now gets it.
  Check(Files().Lock(second, false, error), "the claim is free once its handle closes");
  Files().Close(second, error);
}

void TempFilesInTheTempFolder() {
  // TempFolder must come without a trailing separator; the folder of each temporary file is
  // compared to it folded.
  const std::string folder = TempFolder();
  Check(!folder.empty() && folder.back() != '\\' && folder.back() != '/',
        "TempFolder() = " + Quoted(folder) + " ends in no separator");
  std::string path;
  const Thrown failure = Throws([&] {
    // The name starts with the prefix given. The file exists while the object lives and is gone
    // once the lambda's scope ends it.
    TempFile temp("FC");
    path = temp.Path();
    Check(Folded(FolderOf(path)) == Folded(folder) && LastElement(path).rfind("FC", 0) == 0,
          "TempFile(\"FC\") is " + Quoted(path));
    temp.Handle().WriteAll("scratch");
    // 7 is the length of "scratch".
    Check(temp.Handle().Size() == 7, "it is written through its handle");
    const auto facts = FactsOf(path);
    Check(facts && facts->isRegular, "it exists while the object lives");
  });
  Check(!failure.thrown, "TempFile(\"FC\"): " + failure.text);
  Check(!path.empty() && !FactsOf(path).has_value(), "and is gone with it");
}

// The INI files follow the profile functions' rules; the system's own
// functions read what they write and the other way round.
void IniFilesAgreeWithTheSystem(const std::string& work) {
  const std::string path = work + "\\settings.ini";
  const std::wstring wide = Utf16From(path);
  ::WritePrivateProfileStringW(L"Window", L"Left", L"  120  ", wide.c_str());
  const Thrown failure = Throws([&] {
    IniFile ini(path);
    // The system wrote "  120  " under "Window"/"Left". IniFile must find it under other cases and
    // trim the blanks.
    Check(ini.ReadInteger("window", "LEFT", 0) == 120, "IniFile reads the system's key without case or blanks");
    // GetPrivateProfileStringW strips the surrounding double quotes, so the system reads this
    // value back as quoted without them.
    ini.WriteString("Window", "Top", "\"quoted\"");
    ini.WriteString("Paths", "Last", "C:\\Output");
  });
  Check(!failure.thrown, "IniFile writes beside the system: " + failure.text);
  // One zeroed buffer of 64 wide characters is reused for both reads.
  wchar_t value[64] = {};
  ::GetPrivateProfileStringW(L"Window", L"Top", L"", value, 64, wide.c_str());
  Check(Utf8From(value) == "quoted", "the system reads IniFile's value as \"" + Utf8From(value) + "\"");
  ::GetPrivateProfileStringW(L"paths", L"last", L"", value, 64, wide.c_str());
  // The new section, written by IniFile, must be found by the system under lower-case names.
  Check(Utf8From(value) == "C:\\Output", "and its new section as \"" + Utf8From(value) + "\"");
  Check(SiblingsOf(path).empty(), "no temporary file stays beside it");
}

void FileSeam() {
  // All the file checks below share this folder, except TempFilesInTheTempFolder, which uses the
  // system's temporary folder.
  const std::string work = ExecutableFolder() + "probe-work\\files";
  try {
    MakeFolders(work);
  } catch (const FileError& e) {
    Check(false, std::string("MakeFolders: ") + e.what());
    return;
  }
  FilesCreatedAndReadBack(work);
  MissingFilesAndFolders(work);
  ReplacedWhole(work);
  SharingAndAttributesRefuse(work);
  SeeksPastFourGigabytes(work);
  IdentitiesAndSpellings(work);
  LocksClaimWithoutBlocking(work);
  TempFilesInTheTempFolder();
  IniFilesAgreeWithTheSystem(work);
}

}  // namespace
}  // namespace varnock

int wmain(int argc, wchar_t** argv) {
  using namespace varnock;
  // The folder given in argv[1] is converted to UTF-8 for comparison, or left empty when none was
  // passed.
  const std::string expectedFolder = argc > 1 ? Utf8From(argv[1]) : std::string();
  CoresAndTerminal();
  ExecutableFolderIsTheProbes(expectedFolder);
  FoldersFilesAndFacts();
  DatesAndTimes();
  EnvironmentDefaults();
  StopEvents();
  PathTexts();
  FileSeam();
  // Prints the overall verdict and the failure count. The exit code is 0 only when no check
  // failed.
  std::printf("%s: %d failed\n", failures == 0 ? "PASSED" : "FAILED", failures);
  return failures == 0 ? 0 : 1;
}
