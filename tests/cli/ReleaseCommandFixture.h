// varnock-cli release run in process over a scratch output folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "platform/File.h"
#include "support/TempDir.h"

namespace varnock {

inline constexpr const char* kSample = VARNOCK_ASSETS "/Projects/sample.vkp";

class ReleaseCommand : public CliTest {
 protected:
  int Run(std::vector<std::string> args) { return RunCommand("release", std::move(args)); }

  // Everything in the output folder, name -> bytes.
  std::map<std::string, std::string> OutFolder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(outDir_.Path()))
      files[entry.path().filename().string()] = outDir_.Read(entry.path().filename().string());
    return files;
  }

  // A release refused before anything is written: `arrange` prepares the
  // output folder, which then holds `left` alone.
  struct RefusedCase {
    const char* what;
    std::function<void()> arrange;
    const char* project;
    std::string message;
    std::vector<std::string> left;  // names in the output folder afterwards
  };
  void ExpectRefused(const RefusedCase& c) {
    SCOPED_TRACE(c.what);
    const std::string archive = outDir_.File("Sample_Editor_2.5_Full-nl.zip");
    // Files a case made read-only go too, where the system keeps them.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(test::Utf8Path(outDir_.Path())))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(outDir_.Path());
    std::filesystem::create_directory(outDir_.Path());
    c.arrange();
    // Compared by text: the same literal need not have one address everywhere.
    const std::string project = std::string(c.project) == kSample ? kSample : files_.File(c.project);
    EXPECT_EQ(Run({"--force", "--out", outDir_.Path(), "--project", project, files_.File("program.exe")}), 2);
    EXPECT_EQ(err_.str(), "varnock-cli release: " + c.message + "\n");
    EXPECT_EQ(out_.str(), "");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(outDir_.Path()))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, c.left);
    if (FileExists(archive)) {
      EXPECT_EQ(outDir_.Read("Sample_Editor_2.5_Full-nl.zip"), "old");
    }
  }

  test::TempDir outDir_, files_;
};

}  // namespace varnock
