// A scratch folder, scripted dialogs and the process's current folder put
// back after each test, for the toolkit-free Save, Pack and project tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/ScriptedDialogs.h"
#include "platform/ExeFolder.h"
#include "support/TempDir.h"

namespace varnock::testing {

class OutputTest : public ::testing::Test {
 protected:
  ~OutputTest() override {
    // Pack leaves the current folder where the files were chosen.
    [[maybe_unused]] const int ignored = ::chdir(startFolder_.c_str());
  }

  // Every box shown so far as "caption|text".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const auto& m : dialogs_.Messages()) boxes.push_back(m.caption + "|" + m.text);
    return boxes;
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

}  // namespace varnock::testing
