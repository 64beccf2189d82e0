// A program folder with the shipped data and templates, and varnock-cli
// commands run in it with their output caught.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "support/TempDir.h"

namespace varnock {

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    std::filesystem::copy(VARNOCK_ASSETS "/Data", exe_.File("Data"));
    std::filesystem::copy(VARNOCK_ASSETS "/Templates", exe_.File("Templates"),
                          std::filesystem::copy_options::recursive);
    context_.exeFolder = exe_.Path();
    context_.today = {2026, 12, 13};
  }

  // `command` with `args`; its stdout and stderr in out_ and err_.
  int RunCommand(const std::string& command, std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), command);
    return RunCli(args, context_, out_, err_);
  }

  test::TempDir exe_;
  CliContext context_;
  std::ostringstream out_, err_;
};

}  // namespace varnock
