// What the pack command tests share with their POSIX-only part: the
// command run in process, and the checks that run over a table of cases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/PackCommand.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"

namespace varnock::test {

struct PackResult {
  int code;
  std::string out, err;
};

inline PackResult Pack(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = RunPackCommand(args, out, err);
  return {code, out.str(), err.str()};
}

// A file that cannot be packed: its name in the test's folder, or as it
// stands when it starts with '/'.
struct NotAFileCase {
  const char* notAFile;
  const char* onFailure;
  bool previous;
};

// A file that cannot be packed stops the packing unless failures are
// ignored; an archive packed before is then kept byte for byte. `plant`
// makes what is not a file in the folder.
inline void ExpectNotAFileStopsThePacking(const NotAFileCase& c, const std::function<void(const TempDir&)>& plant) {
  SCOPED_TRACE(std::string(c.notAFile) + " " + c.onFailure);
  TempDir dir;
  WriteBytes(dir / "a.txt", "a");
  WriteBytes(dir / "z.txt", "z");
  plant(dir);
  const std::string old = "an archive packed before";
  if (c.previous) WriteBytes(dir / "r.zip", old);
  const std::string bad = c.notAFile[0] == '/' ? std::string(c.notAFile) : dir / c.notAFile;
  const PackResult r =
      Pack({"--on-failure", c.onFailure, "--archive", dir / "r.zip", dir / "a.txt", bad, dir / "z.txt"});
  EXPECT_EQ(r.code, 1);
  std::string expected = "varnock-cli pack: \"" + bad + "\" is not a file.\n";
  const bool ignore = std::string(c.onFailure) == "ignore";
  if (!ignore)
    expected += c.previous ? "varnock-cli pack: packing stopped; the previous archive \"" + (dir / "r.zip") +
                                 "\" was kept as it was.\n"
                           : "varnock-cli pack: packing stopped; no archive was written.\n";
  EXPECT_EQ(r.err, expected);
  if (ignore)
    ExpectReadersAccept(dir / "r.zip", {{"a.txt", "a"}, {"z.txt", "z"}});
  else if (c.previous)
    EXPECT_EQ(ReadBytes(dir / "r.zip"), old);
  else
    EXPECT_FALSE(FileExists(dir / "r.zip")) << "all the files go in, or none";
  for (const std::string& name : FolderNames(dir.Folder())) EXPECT_NE(name[0], '.') << name;
}

// Every file in a folder, name -> bytes, links read through.
inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : FolderNames(folder))
    files[name] = ReadBytes(Utf8Of(Utf8Path(folder) / Utf8Path(name)));
  return files;
}

struct SameFileCase {
  const char* what;
  const char* archive;  // in the folder, or as given when `relative`
  const char* file;
  bool relative;
};

// An archive that is also one of its own files is refused before anything
// is written. The folder holds data.txt, a.txt, old.zip (packed before),
// hard.zip (a hard link to data.txt) and what `plant` makes.
inline void ExpectSameFileRefused(const SameFileCase& c, const std::function<void(const TempDir&)>& plant) {
  SCOPED_TRACE(c.what);
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  std::string numbers;
  for (int i = 1; i <= 1000; ++i) numbers += std::to_string(i) + "\n";
  WriteBytes(dir / "data.txt", numbers);
  WriteBytes(dir / "a.txt", "a");
  ASSERT_EQ(Pack({"--archive", dir / "old.zip", dir / "a.txt"}).code, 0);
  std::filesystem::create_hard_link(dir / "data.txt", dir / "hard.zip");
  plant(dir);
  const auto before = FolderBytes(dir.Folder());
  const std::string startFolder = CurrentFolder();
  if (c.relative) ChangeFolder(dir.Folder());
  const std::string archive = c.relative ? c.archive : dir / c.archive;
  const PackResult r = Pack({"--archive", archive, dir / "a.txt", c.relative ? c.file : dir / c.file});
  ChangeFolder(startFolder);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "varnock-cli pack: The archive \"" + archive + "\" is also one of the files to pack.\n");
  EXPECT_EQ(FolderBytes(dir.Folder()), before);
}

}  // namespace varnock::test
