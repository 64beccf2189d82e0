// Many files in one update: the bytes of one update per file on any number
// of cores, every failure at its own turn, and reading ahead that stays
// within its bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>
#include <tuple>

#include "platform/Cores.h"
#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/WorkerPool.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;
constexpr size_t kChunk = 1572864;

// Tells what happened, in order, to a shared log: failed opens and the
// bytes read from the release's files.
class WatchingLayer : public test::FailingFileLayer {
 public:
  FileHandle OpenRead(const std::string& path, OsError& error) override {
    const FileHandle file = FailingFileLayer::OpenRead(path, error);
    if (!file.IsOpen() && onFailedOpen) onFailedOpen(path);
    if (file.IsOpen() && path.rfind(folder, 0) == 0 && path.find(".zip") == std::string::npos) sources_.insert(file);
    return file;
  }
  std::int64_t Read(FileHandle file, void* buffer, std::size_t count, OsError& error) override {
    const std::int64_t n = FailingFileLayer::Read(file, buffer, count, error);
    if (n > 0 && sources_.count(file)) sourceBytesRead += static_cast<std::uint64_t>(n);
    return n;
  }
  bool Close(FileHandle file, OsError& error) override {
    sources_.erase(file);
    return FailingFileLayer::Close(file, error);
  }

  std::string folder;
  std::function<void(const std::string&)> onFailedOpen;
  std::uint64_t sourceBytesRead = 0;

 private:
  std::set<FileHandle> sources_;
};

class OneUpdateTest : public ::testing::Test {
 protected:
  void Make(const std::string& name, const std::string& bytes, int mode = 9) {
    test::WriteBytes(dir_ / name, bytes);
    files_.push_back({dir_ / name, mode});
    expected_.push_back({name, bytes});
  }

  // Files of every kind the writer tells apart: empty, tiny, stored, one
  // chunk, several chunks at two chunk sizes, bytes deflate cannot shrink.
  void MakeRelease() {
    Make("empty.txt", "");
    Make("ten.txt", "0123456789");
    Make("stored.bin", test::TextLike(300000, 2), 0);
    Make("notes.txt", test::TextLike(200000, 3));
    Make("big.bin", test::TextLike(2 * kChunk + 7, 4));
    Make("fast.bin", test::TextLike(3 * 524288 + 1, 5), 1);
    Make("noise.bin", test::NoiseBytes(kChunk + 100, 6));
    for (int i = 0; i < 40; ++i) Make("small" + std::to_string(i) + ".txt", test::TextLike(1000 + 997 * i, 10 + i));
  }

  void Open(TZipArchiver& zip, const std::string& name) {
    zip.SetFileName(dir_ / name);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir_.Folder());
  }

  // Every file with its own AddByMask, all inside one bracket or each its
  // own update; returns the archive's bytes.
  std::string Pack(const std::string& name, bool oneUpdate) {
    TZipArchiver zip;
    Open(zip, name);
    if (oneUpdate) zip.BeginUpdate();
    for (const auto& [path, mode] : files_) {
      zip.SetCompressionMode(mode);
      zip.AddByMask(path, 47, "");
    }
    if (oneUpdate) zip.EndUpdate();
    zip.Close();
    EXPECT_EQ(zip.LastClose(), crWritten);
    return test::ReadBytes(dir_ / name);
  }

  test::TempDir dir_;
  std::vector<std::pair<std::string, int>> files_;
  Entries expected_;
};

// Forces the pool's worker count through its variable while it lives.
class ForcedWorkers {
 public:
  explicit ForcedWorkers(const std::string& count) { test::SetEnvironment(WorkerPool::kWorkersVariable, count); }
  ~ForcedWorkers() { test::SetEnvironment(WorkerPool::kWorkersVariable, ""); }
  ForcedWorkers(const ForcedWorkers&) = delete;
  ForcedWorkers& operator=(const ForcedWorkers&) = delete;
};

TEST_F(OneUpdateTest, WritesTheBytesOfOneUpdatePerFileOnAnyNumberOfCores) {
  MakeRelease();
  const std::string perFile = Pack("per-file.zip", false);
  const std::string together = Pack("together.zip", true);
  std::string oneCore;
  std::string eightWorkers;
  std::string eightWorkersOnOneCore;
  {
    const test::OneCore pinned;
    EXPECT_EQ(WorkerPool::DefaultCount(), 1u);
    oneCore = Pack("one-core.zip", true);
    // More workers than cores: chunks finish out of their order.
    const ForcedWorkers forced("8");
    ASSERT_EQ(WorkerPool::DefaultCount(), 8u);
    eightWorkersOnOneCore = Pack("eight-on-one.zip", true);
  }
  {
    const ForcedWorkers forced("8");
    eightWorkers = Pack("eight.zip", true);
  }
  EXPECT_TRUE(together == perFile) << "one update differs from one update per file";
  EXPECT_TRUE(oneCore == perFile) << "one core differs from all of them";
  EXPECT_TRUE(eightWorkers == perFile) << "eight workers differ from one per core";
  EXPECT_TRUE(eightWorkersOnOneCore == perFile) << "eight workers on one core differ from one per core";
  test::ExpectReadersAccept(dir_ / "together.zip", expected_);
}

// A bench forces the pool's size to see how packing scales without the
// cores; what is not a count from 1 to the most workers leaves one per core.
TEST(WorkerPoolTest, ForcedCountStartsThatManyWorkersAndOtherValuesAreIgnored) {
  const size_t cores = UsableCores();
  const struct {
    const char* value;
    size_t workers;
  } kCases[] = {{"1", 1},      {"8", 8},         {"64", 64},    {"0", cores},  {"65", cores},
                {"-2", cores}, {"eight", cores}, {"8x", cores}, {" 8", cores}, {"99999999999999999999999", cores}};
  for (const auto& c : kCases) {
    const ForcedWorkers forced(c.value);
    EXPECT_EQ(WorkerPool::DefaultCount(), c.workers) << c.value;
    const WorkerPool pool;
    EXPECT_EQ(pool.Count(), c.workers) << c.value;
  }
  EXPECT_EQ(WorkerPool::DefaultCount(), cores) << "the count is forced only while the variable is set";
}

// Counts the writes and seeks that reach the archive being written.
class ArchiveCallCount : public test::FailingFileLayer {
 public:
  // A handle opened only to read (the lock held on the temporary file) is
  // not the one the archive is written through.
  FileHandle OpenRewrite(const std::string& path, OsError& error) override {
    return Archive(path, FailingFileLayer::OpenRewrite(path, error));
  }
  FileHandle Create(const std::string& path, std::uint32_t mode, OsError& error) override {
    return Archive(path, FailingFileLayer::Create(path, mode, error));
  }
  // The archive is made under a temporary name beside its own.
  FileHandle CreateSibling(std::string& pathTemplate, OsError& error) override {
    const FileHandle file = FailingFileLayer::CreateSibling(pathTemplate, error);
    return Archive(pathTemplate, file);
  }
  std::int64_t Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) override {
    if (file == archive_) ++writes;
    return FailingFileLayer::Write(file, buffer, count, error);
  }
  std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error) override {
    if ((file == archive_ || everyFile) && from != SeekFrom::kCurrent) ++seeks;
    if ((file == archive_ || everyFile) && from == SeekFrom::kCurrent) ++positionQueries;
    return FailingFileLayer::Seek(file, offset, from, error);
  }
  std::int64_t Read(FileHandle file, void* buffer, std::size_t count, OsError& error) override {
    if (file == archive_ || everyFile) ++reads;
    return FailingFileLayer::Read(file, buffer, count, error);
  }
  // Counts the calls on every file: for an archive opened before this
  // layer came in, while nothing else is read or sought.
  bool everyFile = false;

  int writes = 0;
  int seeks = 0;
  int positionQueries = 0;
  int reads = 0;

 private:
  FileHandle Archive(const std::string& path, FileHandle file) {
    if (file.IsOpen() && path.find(".zip") != std::string::npos) archive_ = file;
    return file;
  }
  FileHandle archive_;
};

// The owner sleeps through a batch of small tasks: told to wait for the
// first and a later one, it comes back only once the later one has run, and
// finds the ones between done.
TEST(WorkerPoolTest, WaitingForABatchReturnsOnceItsLaterTaskHasRun) {
  struct Gated : PoolTask {
    const std::atomic<bool>* open = nullptr;
    std::atomic<bool> ran{false};
    void Run() override {
      while (open != nullptr && !*open) std::this_thread::yield();
      ran = true;
    }
  };
  std::atomic<bool> openFirst{false};
  std::atomic<bool> openLater{false};
  WorkerPool pool;
  Gated tasks[3];
  tasks[0].open = &openFirst;
  tasks[2].open = &openLater;
  for (Gated& task : tasks) pool.Submit(task);
  pool.Flush();
  // The first task runs once the owner is waiting for it, the later one
  // well after that.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    openFirst = true;
    while (!tasks[0].ran) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    openLater = true;
  });
  pool.Wait(tasks[0], tasks[2]);
  EXPECT_TRUE(tasks[2].ran) << "the owner came back before the later task ran";
  pool.Wait(tasks[1]);
  opener.join();
  for (const Gated& task : tasks) EXPECT_TRUE(task.ran);
}

// Which task the owner sleeps for: within the first half of the tasks in
// flight, so the workers still have the rest to do when it wakes, and
// within the bytes given, so a large task is waited for alone.
TEST(WorkerPoolTest, ABatchKeepsHalfTheFlightForTheWorkers) {
  struct Sized : PoolTask {
    std::uint64_t bytes = 0;
    void Run() override {}
  };
  const struct {
    std::vector<std::uint64_t> sizes;
    std::uint64_t budget;
    size_t end;
  } kCases[] = {
      {{5}, 100, 0},
      {{5, 5}, 100, 0},
      {{5, 5, 5}, 100, 1},
      {{5, 5, 5, 5, 5, 5}, 100, 2},
      {{5, 5, 5, 5, 5, 5, 5}, 100, 3},
      {{40, 40, 40, 40, 40, 40, 40, 40}, 100, 1},
      {{1000, 5, 5, 5}, 100, 0},
      {{5, 1000, 5, 5}, 100, 0},
  };
  for (const auto& c : kCases) {
    std::vector<std::unique_ptr<Sized>> flight;
    for (const std::uint64_t size : c.sizes) {
      flight.push_back(std::make_unique<Sized>());
      flight.back()->bytes = size;
    }
    const PoolTask& end = BatchEnd(flight, c.budget, [](const Sized& task) { return task.bytes; });
    EXPECT_EQ(&end, flight[c.end].get()) << c.sizes.size() << " tasks, the first of " << c.sizes[0] << " bytes";
  }
}

// The pool wakes its workers for bursts of tasks; a few tasks submitted
// while they sleep, with no burst to wake them, must still run once the
// owner waits for them.
TEST(WorkerPoolTest, TasksTooFewToWakeTheWorkersRunWhenWaitedFor) {
  struct Counted : PoolTask {
    std::atomic<int>* runs = nullptr;
    void Run() override { ++*runs; }
  };
  std::atomic<int> runs{0};
  WorkerPool pool;
  for (int round = 0; round < 200; ++round) {
    Counted tasks[2];
    for (Counted& task : tasks) {
      task.runs = &runs;
      pool.Submit(task);
    }
    for (Counted& task : tasks) {
      pool.Wait(task);
      ASSERT_TRUE(task.done) << round;
    }
  }
  EXPECT_EQ(runs, 400);
}

// A small file's entry, header and data, goes out in one write, and no seek
// goes back to put its header right; an entry of several chunks still
// streams, with its header written again.
TEST_F(OneUpdateTest, AnEntryOfOneChunkGoesOutInOneWrite) {
  for (int i = 0; i < 21; ++i) Make("small" + std::to_string(i) + ".txt", test::TextLike(500 + 331 * i, 30 + i));
  Make("big.bin", test::TextLike(2 * kChunk + 7, 4));
  const auto count = [&](size_t files) {
    ArchiveCallCount layer;
    const ScopedFileLayer scoped(layer);
    TZipArchiver zip;
    Open(zip, "counted.zip");
    zip.BeginUpdate();
    for (size_t i = 0; i < files; ++i) zip.AddByMask(files_[i].first, 47, "");
    zip.EndUpdate();
    zip.Close();
    EXPECT_EQ(zip.LastClose(), crWritten);
    return std::tuple{layer.writes, layer.seeks, layer.positionQueries};
  };
  const auto one = count(1);
  const auto small = count(21);
  const auto withBig = count(22);
  EXPECT_EQ(std::get<0>(small) - std::get<0>(one), 20) << "one write for each further small entry";
  EXPECT_EQ(std::get<1>(small), std::get<1>(one)) << "no seek for a small entry";
  EXPECT_EQ(std::get<2>(small), std::get<2>(one)) << "the archive's position is known without asking the system";
  EXPECT_GT(std::get<1>(withBig), std::get<1>(small)) << "the big entry's header is written again";
  test::ExpectReadersAccept(dir_ / "counted.zip", expected_);
}

// The test pass reads a small entry, its local header and its data, with
// one seek and one read.
TEST_F(OneUpdateTest, TheTestPassReadsASmallEntryWithOneSeekAndOneRead) {
  for (int i = 0; i < 12; ++i) Make("small" + std::to_string(i) + ".txt", test::TextLike(700 + 411 * i, 60 + i));
  TZipArchiver zip;
  Open(zip, "tested.zip");
  zip.BeginUpdate();
  for (const auto& [path, mode] : files_) zip.AddByMask(path, 47, "");
  zip.EndUpdate();
  const auto count = [&](const std::string& mask) {
    ArchiveCallCount layer;
    const ScopedFileLayer scoped(layer);
    layer.everyFile = true;
    zip.TestByMask(mask, 63, "");
    return std::pair{layer.seeks, layer.reads};
  };
  const auto one = count("small0.txt");
  const auto all = count("*.*");
  EXPECT_EQ(all.first - one.first, 11) << "one seek for each further entry";
  EXPECT_EQ(all.second - one.second, 11) << "one read for each further entry";
  zip.Close();
  EXPECT_EQ(zip.LastClose(), crWritten);
}

TEST_F(OneUpdateTest, AFileThatCannotBeOpenedIsAskedAboutAtItsOwnTurn) {
  struct Case {
    const char* name;
    int lockedOpens;  // how often opening locked.txt fails (-1: always)
    std::vector<TFailureAction> answers;
    std::vector<std::string> events;  // after "end big.bin"
    Entries kept;
  };
  const std::string a = "a", z = "z", locked = "L";
  const std::string big = test::TextLike(2 * kChunk + 7, 4);
  const std::vector<std::string> zPacked = {"start z.txt", "end z.txt"};
  const Case cases[] = {
      {"retry, then the lock is gone",
       1,
       {fxaRetry},
       {"ask locked.txt", "start locked.txt", "end locked.txt", "start z.txt", "end z.txt"},
       {{"first.txt", "f"}, {"a.txt", a}, {"big.bin", big}, {"locked.txt", locked}, {"z.txt", z}}},
      {"ignore",
       -1,
       {fxaIgnore},
       {"ask locked.txt", "start z.txt", "end z.txt"},
       {{"first.txt", "f"}, {"a.txt", a}, {"big.bin", big}, {"z.txt", z}}},
      {"retry twice, then ignore",
       -1,
       {fxaRetry, fxaRetry, fxaIgnore},
       {"ask locked.txt", "ask locked.txt", "ask locked.txt", "start z.txt", "end z.txt"},
       {{"first.txt", "f"}, {"a.txt", a}, {"big.bin", big}, {"z.txt", z}}},
      // Abort drops the whole update: the archive is as it was before it.
      {"abort", -1, {fxaAbort}, {"ask locked.txt"}, {{"first.txt", "f"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    for (const auto& [name, bytes] :
         Entries{{"first.txt", "f"}, {"a.txt", a}, {"big.bin", big}, {"locked.txt", locked}, {"z.txt", z}})
      test::WriteBytes(dir / name, bytes);
    std::vector<std::string> log;
    WatchingLayer layer;
    layer.openFailPath = dir / "locked.txt";
    layer.openFailures = c.lockedOpens;
    layer.onFailedOpen = [&](const std::string&) { log.push_back("open failed"); };
    TZipArchiver zip;
    zip.SetFileName(dir / "r.zip");
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    zip.AddByMask(dir / "first.txt", 47, "");
    size_t asked = 0;
    zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation, int native, int,
                                   const std::string&, TFailureAction& action) {
      EXPECT_EQ(native, 33);
      log.push_back("ask " + LastElement(name));
      action = c.answers[std::min(++asked, c.answers.size()) - 1];
    };
    zip.OnFileProgress = [&](TBaseArchiver&, const std::string& name, double, TProcessOperation, TProgressPhase phase,
                             bool&) {
      if (phase != ppProcess) log.push_back((phase == ppStart ? "start " : "end ") + LastElement(name));
    };
    {
      ScopedFileLayer scoped(layer);
      zip.BeginUpdate();
      for (const char* name : {"a.txt", "big.bin", "locked.txt", "z.txt"}) zip.AddByMask(dir / name, 47, "");
      zip.EndUpdate();
    }
    zip.Close();

    // The file was found unreadable while big.bin was still being written,
    // and asked about only after it.
    const auto bigEnds = std::find(log.begin(), log.end(), "end big.bin");
    ASSERT_NE(bigEnds, log.end());
    EXPECT_LT(std::find(log.begin(), log.end(), "open failed"), bigEnds) << "read ahead";
    std::vector<std::string> expected = {"start a.txt", "end a.txt", "start big.bin"};
    std::vector<std::string> before(log.begin(), bigEnds);
    before.erase(std::remove(before.begin(), before.end(), "open failed"), before.end());
    EXPECT_EQ(before, expected);
    std::vector<std::string> after(bigEnds + 1, log.end());
    after.erase(std::remove(after.begin(), after.end(), "open failed"), after.end());
    EXPECT_EQ(after, c.events);
    test::ExpectReadersAccept(dir / "r.zip", c.kept);
  }
}

TEST_F(OneUpdateTest, ReadingAheadStaysWithinItsBoundAndCancelLeavesTheArchiveAsBefore) {
  Make("first.txt", "f");
  for (int i = 0; i < 30; ++i) Make("part" + std::to_string(i) + ".txt", test::TextLike(700000, 20 + i));
  // One chunk for every worker, one being read and one being written; the
  // chunk being read may pass the bound. More workers than four (a count a
  // bench forces) read no further ahead than four.
  for (const std::string forced : {"", "8"}) {
    SCOPED_TRACE(forced.empty() ? "a worker per core" : forced + " workers");
    const ForcedWorkers workers(forced);
    const std::uint64_t bound = (std::min<size_t>(WorkerPool::DefaultCount(), 4) + 3) * kChunk;
    WatchingLayer layer;
    layer.folder = dir_.Folder();
    TZipArchiver zip;
    Open(zip, "r" + forced + ".zip");
    zip.AddByMask(files_[0].first, 47, "");
    const std::string before = test::ReadBytes(zip.WorkingPath());

    std::uint64_t finished = 0, mostAhead = 0, aheadAfterFirst = 0;
    size_t ended = 0;
    zip.OnFileProgress = [&](TBaseArchiver&, const std::string&, double, TProcessOperation, TProgressPhase phase,
                             bool& cancel) {
      if (phase != ppEnd) return;
      finished += 700000;
      mostAhead = std::max(mostAhead, layer.sourceBytesRead - finished);
      if (++ended == 1) aheadAfterFirst = layer.sourceBytesRead - finished;
      cancel = ended == 20;
    };
    {
      ScopedFileLayer scoped(layer);
      zip.BeginUpdate();
      for (size_t i = 1; i < files_.size(); ++i) zip.AddByMask(files_[i].first, 47, "");
      zip.EndUpdate();
    }
    EXPECT_GT(aheadAfterFirst, 700000u) << "the next files were read while the first was written";
    EXPECT_LE(mostAhead, bound);
    EXPECT_EQ(ended, 20u);
    EXPECT_TRUE(zip.EndedEarly());
    EXPECT_TRUE(test::ReadBytes(zip.WorkingPath()) == before) << "a cancelled update leaves nothing of itself";
    zip.Close();
    test::ExpectReadersAccept(dir_ / ("r" + forced + ".zip"), {{"first.txt", "f"}});
  }
}

TEST_F(OneUpdateTest, AnErrorLeavingOneUpdateKeepsThePreviousArchiveOrWritesNone) {
  for (const bool previous : {true, false}) {
    SCOPED_TRACE(previous ? "an archive was there" : "none was there");
    test::TempDir dir;
    const std::string archive = dir / "r.zip";
    const std::string old = "an archive packed before";
    if (previous) test::WriteBytes(archive, old);
    test::WriteBytes(dir / "a.txt", test::TextLike(100000, 1));
    test::WriteBytes(dir / "b.txt", test::TextLike(100000, 2));
    test::FailingFileLayer disk;
    disk.fullDiskPath = archive;
    disk.diskCapacity = 30000;
    TZipArchiver zip;
    zip.SetFileName(archive);
    zip.Open(kOpenCreate);
    zip.SetBaseDir(dir.Folder());
    {
      ScopedFileLayer scoped(disk);
      zip.BeginUpdate();
      zip.AddByMask(dir / "a.txt", 47, "");
      zip.AddByMask(dir / "b.txt", 47, "");
      EXPECT_THROW(zip.EndUpdate(), FileError);
    }
    EXPECT_TRUE(zip.EndedEarly());
    EXPECT_TRUE(zip.Entries().empty());
    zip.Close();
    if (previous) {
      EXPECT_EQ(zip.LastClose(), crKeptPrevious);
      EXPECT_EQ(test::ReadBytes(archive), old);
    } else {
      EXPECT_EQ(zip.LastClose(), crPartial);
      test::ExpectReadersAccept(archive, {});
    }
    EXPECT_EQ(test::FolderNames(dir.Folder()).size(), 3u) << "no temporary file left";
  }
}

}  // namespace
}  // namespace varnock
