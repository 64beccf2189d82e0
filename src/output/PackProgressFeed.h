// Connects the archive component's progress events to a PackProgress for
// the length of one Pack, and turns its answer into the events' Cancel flag.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "output/PackProgress.h"
#include "zip/BaseArchiver.h"

namespace varnock {

class PackProgressFeed {
 public:
  // Adding counts for kAddingShare of the overall percentage (deflate at
  // level 9 took four fifths of a measured Pack), the test pass for the rest. Adding is
  // weighed by `sizes`, those of `files` (full paths) as packing found them.
  // With a null `progress` the feed does nothing and never cancels. Calls
  // Begin.
  PackProgressFeed(TBaseArchiver& archiver, PackProgress* progress, const std::vector<std::string>& files,
                   const std::vector<std::uint64_t>& sizes);
  // Ends the progress if End was not called, and gives the component back
  // the event handlers it had before.
  ~PackProgressFeed();
  PackProgressFeed(const PackProgressFeed&) = delete;
  PackProgressFeed& operator=(const PackProgressFeed&) = delete;

  static constexpr int kAddingShare = 80;

  // The next AddByMask adds files[index]. Inside one update of several
  // files, each file's first event names it and moves the feed on to it.
  void StartFile(size_t index);
  // The test pass begins.
  void StartTest();
  // True once the progress asked to stop.
  bool Cancelled() const { return cancelled_; }
  void End() noexcept;

 private:
  void Follow(const std::string& fileName);
  bool Report(PackProgress::Step step, const std::string& fileName, double filePercent, double overallPercent);

  TBaseArchiver& archiver_;
  PackProgress* progress_;
  TFileProgressEvent previousFileEvent_;
  TOverallProgressEvent previousOverallEvent_;
  std::vector<std::uint64_t> sizes_;
  std::vector<std::uint64_t> sizesBefore_;  // of the files before each one
  std::map<std::string, size_t> indexOf_;
  std::string followed_;
  std::uint64_t total_ = 0;
  std::uint64_t doneBefore_ = 0;
  size_t index_ = 0;
  PackProgress::Step lastStep_ = PackProgress::Step::Adding;
  std::string lastFile_;
  int lastFilePercent_ = 0;
  int lastOverall_ = 0;
  bool testing_ = false;
  bool cancelled_ = false;
  bool ended_ = false;
};

}  // namespace varnock
