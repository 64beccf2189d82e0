// A scratch folder, scripted dialogs and the process's current folder put
// back after each test, for the toolkit-free Save, Pack and project tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/PackRelease.h"
#include "platform/ExeFolder.h"
#include "platform/Path.h"
#include "release/ReleaseInfo.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {

class OutputTest : public ::testing::Test {
 protected:
  ~OutputTest() override {
    // Pack leaves the current folder where the files were chosen.
    std::error_code ignored;
    std::filesystem::current_path(startFolder_, ignored);
  }

  // How many names a folder holds: shows that no temporary file stayed.
  static size_t NamesIn(const std::string& folder) {
    size_t names = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++names;
    return names;
  }

  const std::string startFolder_ = CurrentFolder();
  TempDir folder_;
  ScriptedDialogs dialogs_;
};

// A release folder "out/" holding an NFO, a DIZ and one more file, with the
// record that names the archive My_App_Keygen-xyz.zip and the window's
// archiver settings.
class PackTest : public OutputTest {
 protected:
  PackTest(const std::string& nfo, const std::string& diz, const std::string& fileName, const std::string& bytes) {
    SetUpWindowArchiver(archiver_, dialogs_);
    record_.edFileName = "My_App";
    record_.edFileNameType = "Keygen";
    record_.cbSuffix = "xyz";
    folder_.Write("out/xyz.nfo", nfo);
    folder_.Write("out/file_id.diz", diz);
    folder_.Write("out/" + fileName, bytes);
  }

  std::string Out() const { return folder_.File("out/"); }
  // The folder as a chooser names it, without the trailing separator.
  std::string OutFolder() const { return folder_.File("out"); }
  // Pack's last word over an archive made in `folder` (Out() when empty).
  std::string Created(const std::string& archive = "My_App_Keygen-xyz.zip", const std::string& folder = {}) const {
    return "Information|Archive created successful\n" + (folder.empty() ? Out() : folder) + archive;
  }

  TZipArchiver archiver_;
  TReleaseInfo record_;
};

}  // namespace varnock::test
