// Where the program takes its files from: beside the executable in the
// portable folder, the system's and the user's folders once installed.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ExeFolder.h"
#include "platform/ProgramFolders.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"

namespace varnock::test {
namespace {

struct LayoutCase {
  const char* name;
  bool dataBesideProgram;
  bool sharedData;
  const char* config;  // XDG_CONFIG_HOME below the test's folder, "" unset, or a relative one
  const char* data;
  bool installed;
  const char* settings;  // expected, below the test's folder
  const char* own;
};

constexpr LayoutCase kLayouts[] = {
    {"installed, XDG unset", false, true, "", "", true, "home/.config/varnock/varnock.ini",
     "home/.local/share/varnock/"},
    {"installed, XDG set", false, true, "/cfg", "/dat", true, "cfg/varnock/varnock.ini", "dat/varnock/"},
    // The base directory rules: a relative value is to be ignored.
    {"installed, XDG relative", false, true, "rel/cfg", "rel/dat", true, "home/.config/varnock/varnock.ini",
     "home/.local/share/varnock/"},
    // The portable folder keeps its own Data even where a share/varnock sits
    // next door, and a bin folder without shipped files is no installation.
    {"Data beside the program", true, true, "", "", false, "usr/bin/varnock.ini", ""},
    {"nothing shipped", false, false, "", "", false, "usr/bin/varnock.ini", ""},
};

TEST(ProgramFoldersTest, LayoutDecidesThePortableOrTheUsersFolders) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    TempDir root;
    std::filesystem::create_directories(Utf8Path(root.File("usr/bin")));
    if (c.dataBesideProgram) root.Write("usr/bin/Data/TeamName.dat", "team");
    if (c.sharedData) root.Write("usr/share/varnock/Data/TeamName.dat", "team");
    const auto below = [&root](const std::string& v) {
      return v.empty() ? v : v.front() == '/' ? root.Folder() + NativeSeparators(v) : v;
    };
    const ScopedEnvironment home(
        {{"HOME", root.File("home")}, {"XDG_CONFIG_HOME", below(c.config)}, {"XDG_DATA_HOME", below(c.data)}});
    const std::string exeFolder = root.File("usr/bin") + kSeparator;

    const ProgramFolders folders = ProgramFoldersOf(exeFolder, exeFolder + "varnock.ini");
    // Windows keeps every file beside the program, whatever lies around it.
    const bool installed = c.installed && kSystemSharesPackageFiles;
    EXPECT_EQ(folders.installed, installed);
    if (!installed) {
      EXPECT_EQ(folders.shipped, exeFolder);
      EXPECT_EQ(folders.settingsPath, exeFolder + "varnock.ini");
      EXPECT_EQ(folders.own, "");
      EXPECT_EQ(folders.output, exeFolder + "Output/");
      EXPECT_EQ(folders.projects, exeFolder + "Projects");
      continue;
    }
    EXPECT_EQ(folders.shipped, root.File("usr/share/varnock/"));
    EXPECT_EQ(folders.settingsPath, root.File(c.settings));
    EXPECT_EQ(folders.own, root.File(c.own));
    EXPECT_EQ(folders.output, root.File("home/Varnock/Output/"));
    EXPECT_EQ(folders.projects, root.File("home/Varnock/Projects"));
    // A command that reads no settings reads none installed either.
    EXPECT_EQ(ProgramFoldersOf(exeFolder, "").settingsPath, "");
    // Deciding makes nothing: the user's folders come when first needed.
    EXPECT_FALSE(std::filesystem::exists(Utf8Path(root.File("home"))));
  }
}

TEST(ProgramFoldersTest, OwnFilesComeBeforeTheShippedOnesFileByFile) {
  TempDir root;
  root.Write("own/Data/TeamName.dat", "own");
  ProgramFolders folders;
  folders.shipped = root.File("shipped") + kSeparator;
  folders.own = root.File("own") + kSeparator;
  EXPECT_EQ(OwnOrShipped(folders, "Data/TeamName.dat"), folders.own + "Data/TeamName.dat");
  EXPECT_EQ(OwnOrShipped(folders, "Data/OS.dat"), folders.shipped + "Data/OS.dat");
  folders.own.clear();
  EXPECT_EQ(OwnOrShipped(folders, "Data/TeamName.dat"), folders.shipped + "Data/TeamName.dat");
}

}  // namespace
}  // namespace varnock::test
