// Pack's progress from the component's events: adding is weighed by file
// sizes across all the chosen files (the component's own overall figure
// covers one AddByMask only), testing by the component's test-pass figure.
#include "output/PackProgressFeed.h"

#include <algorithm>
#include <cmath>

namespace varnock {

PackProgressFeed::PackProgressFeed(TBaseArchiver& archiver, PackProgress* progress,
                                   const std::vector<std::string>& files, const std::vector<std::uint64_t>& sizes)
    : archiver_(archiver), progress_(progress) {
  if (progress_ == nullptr) return;
  for (size_t i = 0; i < files.size(); ++i) {
    indexOf_.emplace(files[i], sizes_.size());
    sizes_.push_back(i < sizes.size() ? sizes[i] : 0);
    sizesBefore_.push_back(total_);
    total_ += sizes_.back();
  }
  previousFileEvent_ = archiver_.OnFileProgress;
  previousOverallEvent_ = archiver_.OnOverallProgress;
  archiver_.OnFileProgress = [this](TBaseArchiver&, const std::string& fileName, double percent, TProcessOperation,
                                    TProgressPhase, bool& cancel) {
    double overall = 0;
    if (!testing_) Follow(fileName);
    if (testing_) {
      overall = -1;  // the test pass's own figure follows in the overall event
    } else if (total_ > 0) {
      const double done = static_cast<double>(doneBefore_) + percent / 100.0 * static_cast<double>(sizes_[index_]);
      overall = kAddingShare * done / static_cast<double>(total_);
    } else if (!sizes_.empty()) {
      overall = kAddingShare * (static_cast<double>(index_) + percent / 100.0) / static_cast<double>(sizes_.size());
    }
    cancel = Report(testing_ ? PackProgress::Step::Testing : PackProgress::Step::Adding, fileName, percent, overall);
  };
  archiver_.OnOverallProgress = [this](TBaseArchiver&, double percent, TProcessOperation operation, TProgressPhase,
                                       bool& cancel) {
    // Adding reports through the file events; an update asked to stop
    // before it starts writes nothing.
    if (operation == poTest) {
      cancel = Report(PackProgress::Step::Testing, {}, -1, kAddingShare + (100 - kAddingShare) * percent / 100.0);
    } else {
      cancel = cancelled_;
    }
  };
  progress_->Begin();
}

PackProgressFeed::~PackProgressFeed() {
  if (progress_ == nullptr) return;
  End();
  archiver_.OnFileProgress = previousFileEvent_;
  archiver_.OnOverallProgress = previousOverallEvent_;
}

void PackProgressFeed::StartFile(size_t index) {
  if (progress_ == nullptr) return;
  // Looked up, not summed: thousands of small files would make summing
  // the sizes before each one cost more than packing it.
  doneBefore_ = index < sizesBefore_.size() ? sizesBefore_[index] : total_;
  index_ = std::min(index, sizes_.empty() ? 0 : sizes_.size() - 1);
}

void PackProgressFeed::Follow(const std::string& fileName) {
  // The files of one update are written one after the other inside it; the
  // component names each one as it starts.
  if (fileName == followed_) return;
  followed_ = fileName;
  if (const auto it = indexOf_.find(fileName); it != indexOf_.end()) StartFile(it->second);
}

void PackProgressFeed::StartTest() { testing_ = true; }

void PackProgressFeed::End() noexcept {
  if (progress_ == nullptr || ended_) return;
  ended_ = true;
  progress_->End();
}

bool PackProgressFeed::Report(PackProgress::Step step, const std::string& fileName, double filePercent,
                              double overallPercent) {
  // An empty name or a negative figure repeats the last one known: the file
  // and the overall events each carry part of what is shown.
  if (ended_) return cancelled_;
  if (step != lastStep_) {
    lastStep_ = step;
    lastFile_.clear();
    lastFilePercent_ = 0;
  }
  if (!fileName.empty()) lastFile_ = fileName;
  if (filePercent >= 0) lastFilePercent_ = std::clamp(static_cast<int>(std::floor(filePercent)), 0, 100);
  if (overallPercent >= 0) lastOverall_ = std::clamp(static_cast<int>(std::floor(overallPercent)), 0, 100);
  if (progress_->Report(step, lastFile_, lastFilePercent_, lastOverall_)) cancelled_ = true;
  return cancelled_;
}

}  // namespace varnock
