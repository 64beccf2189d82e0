// The window's Pack it! without the window: PackRelease with the window's
// component settings, a chooser that picks every file of a folder and a
// progress that is never cancelled, so that only packing is timed. The
// archive is made in that folder. Usage: window_pack_bench <folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "output/PackRelease.h"
#include "support/ScriptedDialogs.h"

namespace {

// Everything the window's progress dialog is told, and never a Cancel.
class SilentProgress : public varnock::PackProgress {
 public:
  void Begin() override {}
  bool Report(Step, const std::string&, int, int) override { return false; }
  void End() noexcept override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_pack_bench <folder>\n");
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).string() + "/";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());

  varnock::TReleaseInfo record;
  record.edFileName = "Bench_Release";
  record.edFileNameType = "Files";
  record.cbSuffix = "xyz";
  varnock::ScriptedDialogs dialogs;
  varnock::TZipArchiver archiver;
  varnock::SetUpWindowArchiver(archiver, dialogs);
  dialogs.SetNextFileNames(files);
  SilentProgress progress;
  varnock::PackRelease(dialogs, archiver, record, "_", folder, &progress);
  const auto& boxes = dialogs.Messages();
  // The box names the archive on a second line; the first says it was made.
  if (boxes.size() != 1 || boxes[0].text.rfind("Archive created successful\n", 0) != 0) {
    for (const auto& box : boxes) std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
    return 1;
  }
  return 0;
}
