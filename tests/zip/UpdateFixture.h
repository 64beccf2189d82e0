// The archive an update test adds to, its scratch folders, and the
// failure protocol answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/ZipArchiver.h"

namespace varnock::test {

class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zip_.SetCompressionLevel(clMax);
    zip_.SetCompressionMode(9);
    zip_.SetFileName(archive_);
    zip_.Open(kOpenCreate);
    zip_.SetBaseDir(dir_.Folder());
    zip_.SetTempDir(temp_.Folder());
  }

  std::string Make(const std::string& name, const std::string& bytes) {
    WriteBytes(dir_ / name, bytes);
    return dir_ / name;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TDirItem& item : zip_.Entries()) names.push_back(item.storedName);
    return names;
  }

  // Records every protocol call and answers with `answers` in turn (the
  // last one repeated).
  void Answer(const std::vector<TFailureAction>& answers) {
    zip_.OnProcessFileFailure = [this, answers](TBaseArchiver&, const std::string& fileName, TProcessOperation op,
                                                int native, int code, const std::string& message,
                                                TFailureAction& action) {
      EXPECT_EQ(action, fxaIgnore) << "the action starts as Ignore";
      EXPECT_EQ(op, poAdd);
      EXPECT_EQ(code, EArchiverError(native).ErrorCode());
      failures_.push_back({fileName, message});
      action = answers[std::min(failures_.size(), answers.size()) - 1];
      if (afterFailure_) afterFailure_();
    };
  }

  // Two different files whose names take one stored name: the second is a
  // failed file, whatever the answer, and the first keeps its entry.
  struct TakenName {
    const char* first;
    const char* second;
    const char* stored;
  };
  void ExpectTakenNameFails(const std::vector<TakenName>& cases) {
    for (const TFailureAction answer : {fxaIgnore, fxaAbort}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        zip_.Close();
        zip_.Open(kOpenCreate);
        failures_.clear();
        Answer({answer});
        const std::string first = Make(c.first, "first");
        const std::string second = Make(c.second, "second");
        zip_.AddByMask(first, 47, "");
        zip_.AddByMask(Make("other.txt", "other"), 47, "");
        zip_.AddByMask(second, 47, "");
        ASSERT_EQ(failures_.size(), 1u);
        EXPECT_EQ(failures_[0].first, second);
        EXPECT_EQ(failures_[0].second, "ZipArchiver: File \"" + second + "\" would replace \"" + first +
                                           "\", packed before under the same name \"" + c.stored +
                                           "\" - Native error: 00060");
        EXPECT_EQ(Names(), (std::vector<std::string>{c.stored, "other.txt"}));
        EXPECT_EQ(zip_.EndedEarly(), answer == fxaAbort);
        ExpectReadersAccept(Current(), {{c.stored, "first"}, {"other.txt", "other"}});
        std::filesystem::remove(Utf8Path(first));
        std::filesystem::remove(Utf8Path(second));
      }
    }
  }

  TempDir dir_;
  TempDir temp_;
  const std::string archive_ = dir_ / "rel.zip";
  // The archive as written so far: the file under its temporary name while
  // it is open, under its own name once closed.
  std::string Current() const { return zip_.Active() ? zip_.WorkingPath() : archive_; }
  TZipArchiver zip_;
  std::vector<std::pair<std::string, std::string>> failures_;
  std::function<void()> afterFailure_;
};

}  // namespace varnock::test
