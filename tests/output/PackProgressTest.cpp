// Pack's progress and its Cancel: what is reported, and that a cancelled
// Pack writes no archive where there was none (and keeps one that was),
// says so, and has put its progress away before any box.

#include "OutputFixture.h"
#include "output/ErrorReport.h"
#include "output/PackProgressClock.h"
#include "output/PackProgressFeed.h"
#include "output/PackRelease.h"
#include "support/NoiseBytes.h"
#include "support/ZipReadBack.h"

namespace varnock::test {
namespace {

const std::string kNfo = "\xC9\xCD\xBB My App\r\n";
const std::string kDiz = "My App 1.0\r\n";
const std::string kBig = NoiseBytes(3u << 20);

struct Reported {
  PackProgress::Step step;
  std::string file;
  int filePercent;
  int overall;
};

// Answers "stop" at the first report that `stopAt` picks, and every time
// after; records everything, and the boxes already shown when it ended.
class ScriptedProgress : public PackProgress {
 public:
  ScriptedProgress(const ScriptedDialogs& dialogs, std::function<bool(const Reported&)> stopAt)
      : dialogs_(dialogs), stopAt_(std::move(stopAt)) {}

  void Begin() override { ++begun; }
  bool Report(Step step, const std::string& file, int filePercent, int overall) override {
    reports.push_back({step, file, filePercent, overall});
    if (!stopped && stopAt_ && stopAt_(reports.back())) stopped = true;
    return stopped;
  }
  void End() noexcept override {
    ++ended;
    boxesWhenEnded = dialogs_.Messages().size();
  }

  int begun = 0, ended = 0;
  bool stopped = false;
  size_t boxesWhenEnded = 99;
  std::vector<Reported> reports;

 private:
  const ScriptedDialogs& dialogs_;
  std::function<bool(const Reported&)> stopAt_;
};

class PackProgressTest : public PackTest {
 protected:
  PackProgressTest() : PackTest(kNfo, kDiz, "big.exe", kBig) {}

  std::string Archive() const { return Out() + "My_App_Keygen-xyz.zip"; }

  void Pack(ScriptedProgress& progress) {
    dialogs_.SetNextFileNames({Out() + "xyz.nfo", Out() + "file_id.diz", Out() + "big.exe"});
    ASSERT_TRUE(RunHandler(dialogs_, [&] { PackRelease(dialogs_, archiver_, record_, "_", Out(), &progress); }));
  }
};

TEST_F(PackProgressTest, ReportsEachFileAndTheWholePackUpTo100) {
  ScriptedProgress progress(dialogs_, nullptr);
  Pack(progress);
  EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{Created()});
  EXPECT_EQ(progress.begun, 1);
  EXPECT_EQ(progress.ended, 1);
  EXPECT_EQ(progress.boxesWhenEnded, 0u);
  ExpectArchiveHolds(Archive(), {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"big.exe", kBig}});

  // The big file is seen part-way, the overall figure never goes back, and
  // adding ends where the test pass's share begins.
  ASSERT_FALSE(progress.reports.empty());
  int overall = 0, bigParts = 0, lastAdding = 0;
  bool testing = false;
  for (const Reported& r : progress.reports) {
    EXPECT_GE(r.overall, overall) << r.file;
    overall = r.overall;
    EXPECT_FALSE(testing && r.step == PackProgress::Step::Adding) << "adding after the test pass began";
    testing = testing || r.step == PackProgress::Step::Testing;
    if (!testing) lastAdding = r.overall;
    if (r.step == PackProgress::Step::Adding && r.file == Out() + "big.exe" && r.filePercent > 0 && r.filePercent < 100)
      ++bigParts;
    // Testing names the stored entries, never a path that was being added.
    if (r.step == PackProgress::Step::Testing) {
      EXPECT_EQ(r.file.find('/'), std::string::npos) << r.file;
    }
  }
  EXPECT_GE(bigParts, 1);
  EXPECT_TRUE(testing);
  EXPECT_EQ(lastAdding, PackProgressFeed::kAddingShare);
  EXPECT_EQ(progress.reports.back().overall, 100);
}

// The files go in as one update: a Pack cancelled anywhere, even after the
// last file in the test pass, leaves no archive of the files packed so far.
TEST_F(PackProgressTest, CancelWritesNoArchiveWhereThereWasNone) {
  const std::string big = Out() + "big.exe";
  const struct {
    const char* name;
    std::function<bool(const Reported&)> stopAt;
  } cases[] = {
      {"as the first file starts", [](const Reported&) { return true; }},
      {"half-way through the third file",
       [big](const Reported& r) { return r.file == big && r.filePercent > 0 && r.filePercent < 100; }},
      {"while testing", [](const Reported& r) { return r.step == PackProgress::Step::Testing; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_.ClearRecords();
    std::filesystem::remove(Archive());
    ScriptedProgress progress(dialogs_, c.stopAt);
    Pack(progress);
    EXPECT_TRUE(progress.stopped);
    EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{"Information|Packing cancelled. No archive was written."});
    EXPECT_EQ(dialogs_.Messages()[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs_.OpenedFolders(), std::vector<std::string>{OutFolder()});
    EXPECT_EQ(progress.ended, 1);
    EXPECT_EQ(progress.boxesWhenEnded, 0u);
    EXPECT_FALSE(archiver_.Active());
    EXPECT_FALSE(std::filesystem::exists(Archive()));
    // Nothing was added or tested after the answer.
    size_t afterStop = 0;
    for (size_t i = 0; i < progress.reports.size(); ++i)
      if (c.stopAt(progress.reports[i])) {
        afterStop = progress.reports.size() - i - 1;
        break;
      }
    EXPECT_LE(afterStop, 2u) << "the component may close its events for the stopped entry";
    EXPECT_EQ(NamesIn(Out()), 3u) << "no temporary file stays behind";
    // The answer did not stay with the component: the next Pack runs through.
    dialogs_.ClearRecords();
    ScriptedProgress next(dialogs_, nullptr);
    Pack(next);
    EXPECT_EQ(dialogs_.Boxes(), std::vector<std::string>{Created()});
    ExpectArchiveHolds(Archive(), {{"xyz.nfo", kNfo}, {"file_id.diz", kDiz}, {"big.exe", kBig}});
    std::filesystem::remove(Archive());
  }
}

// Cancelled over an archive packed before, wherever it stops: that archive
// stays byte for byte, and Pack says so.
TEST_F(PackProgressTest, CancelOverAnEarlierArchiveKeepsIt) {
  ScriptedProgress first(dialogs_, nullptr);
  Pack(first);
  const std::string before = ReadWholeFile(Archive());
  const std::string big = Out() + "big.exe";
  const std::function<bool(const Reported&)> stops[] = {
      [](const Reported&) { return true; },
      [big](const Reported& r) { return r.file == big && r.filePercent > 0 && r.filePercent < 100; },
      [](const Reported& r) { return r.step == PackProgress::Step::Testing; },
  };
  for (const auto& stopAt : stops) {
    dialogs_.ClearRecords();
    dialogs_.SetNextAnswer(MessageAnswer::Yes);
    ScriptedProgress progress(dialogs_, stopAt);
    Pack(progress);
    EXPECT_EQ(dialogs_.Boxes(),
              (std::vector<std::string>{"Warning|File My_App_Keygen-xyz.zip already exist. Overwrite?",
                                        "Information|Packing cancelled. The previous archive "
                                        "My_App_Keygen-xyz.zip was kept as it was."}));
    EXPECT_EQ(ReadWholeFile(Archive()), before);
    EXPECT_EQ(NamesIn(Out()), 4u) << "no temporary file stays behind";
  }
}

// What both windows' progress dialogs share: nothing is due before a Pack
// starts or after it ends, and a Cancel stays pressed to the end of its Pack
// and no further.
TEST(PackProgressClockTest, ShowsOnlyWhileAPackRunsAndKeepsCancelUntilTheNextOne) {
  PackProgressClock clock(0);
  EXPECT_FALSE(clock.DueToShow()) << "before Begin";
  clock.Start();
  EXPECT_TRUE(clock.DueToShow());
  EXPECT_FALSE(clock.Cancelled());
  clock.Cancel();
  clock.Stop();
  EXPECT_FALSE(clock.DueToShow()) << "after End";
  EXPECT_TRUE(clock.Cancelled()) << "the answer stays for the Pack it was given in";
  clock.Start();
  EXPECT_FALSE(clock.Cancelled()) << "a new Pack starts uncancelled";

  PackProgressClock slow(60'000);
  slow.Start();
  EXPECT_FALSE(slow.DueToShow()) << "a Pack that ends within the delay shows nothing";
  EXPECT_EQ(std::string(PackStepWord(PackProgress::Step::Testing)) + " " + FilePercentText(42),
            "Testing 42% of this file");
}

// The rule both windows follow, on a clock the test moves: nothing is shown
// before the delay, it is shown at the first report after it without
// anything moving, and the window is served only when the overall figure
// moves or for a report after a pause; a Pack ended and started again
// starts the rule over.
TEST(PackProgressClockTest, ShowsOnlyAfterTheDelayAndServesTheWindowSparingly) {
  using Turn = PackProgressClock::Turn;
  const PackProgressClock::Clock::time_point zero{};
  int now = 0;
  PackProgressClock clock(PackProgressClock::kShowAfterMilliseconds,
                          [&] { return zero + std::chrono::milliseconds(now); });
  constexpr int kEvery = PackProgressClock::kServeEveryMilliseconds;
  constexpr int kDelay = PackProgressClock::kShowAfterMilliseconds;
  static_assert(kEvery < kDelay / 4, "the cases below need room for several pauses before the delay");
  const struct {
    const char* what;
    int at;
    int overall;
    bool shown;
    Turn turn;
  } steps[] = {
      {"the first report of a Pack", 0, 0, false, Turn::kServe},
      {"at once, nothing moved", 1, 0, false, Turn::kSkip},
      {"just before a pause", kEvery - 1, 0, false, Turn::kSkip},
      {"after a pause", kEvery, 0, false, Turn::kServe},
      {"the overall figure moved", kEvery + 1, 1, false, Turn::kServe},
      {"and back again", kEvery + 2, 0, false, Turn::kServe},
      {"just before the delay", kDelay - 1, 7, false, Turn::kServe},
      {"the delay reached, nothing moved", kDelay, 7, false, Turn::kShow},
      {"shown, nothing moved", kDelay + 1, 7, true, Turn::kSkip},
      {"shown, moved", kDelay + 2, 8, true, Turn::kServe},
      {"shown, after a pause", kDelay + 2 + kEvery, 8, true, Turn::kServe},
  };
  clock.Start();
  for (const auto& step : steps) {
    now = step.at;
    EXPECT_EQ(clock.TurnOf(step.overall, step.shown), step.turn) << step.what;
    EXPECT_EQ(clock.DueToShow(), step.at >= kDelay) << step.what;
  }
  clock.Stop();
  now += 10 * kDelay;
  EXPECT_EQ(clock.TurnOf(9, false), Turn::kServe) << "after End nothing is shown";
  clock.Start();
  EXPECT_EQ(clock.TurnOf(9, false), Turn::kServe) << "a new Pack's first report, whatever came before";
  now += kDelay - 1;
  EXPECT_EQ(clock.TurnOf(9, false), Turn::kServe) << "the new Pack's own delay";
  now += 1;
  EXPECT_EQ(clock.TurnOf(9, false), Turn::kShow);
}

}  // namespace
}  // namespace varnock::test
