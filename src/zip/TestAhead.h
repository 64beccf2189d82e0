// The test pass's entries decoded ahead on every core: while one entry is
// tested, the workers already decode the entries behind it.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

#include "platform/File.h"
#include "zip/DirItem.h"
#include "zip/EntryInflater.h"
#include "zip/WorkerPool.h"

namespace varnock {

// One entry read from the archive and checked in memory. The decoding is
// the test pass's own (DecodeEntryData), so it passes and fails alike.
class DecodedEntry : public PoolTask {
 public:
  void Run() override;

  size_t index = 0;
  EntryData data;
  // False when the local header could not be read whole: the entry fails.
  bool headerRead = false;
  // The entry's data bytes, as many as the archive holds.
  std::vector<unsigned char> input;
  // A read error of the archive, raised at the entry's turn.
  std::exception_ptr readError;
  // The compressed bytes consumed after each step, for the progress events.
  std::vector<std::uint64_t> steps;
  bool passed = false;
  // What the entry counts against the bytes in flight, fixed when it is
  // read: its data are freed once decoded, before it is taken.
  std::uint64_t charge = 0;
};

// Entries are taken in the order given; an entry larger than a fixed limit
// is never decoded ahead (its turn decodes it from the archive, streaming),
// and the entries in flight hold a bounded number of bytes: their data and
// each decoder's output buffer, never their decoded bytes. The archive is
// read on the calling thread only.
class TestAhead {
 public:
  TestAhead(File& archive, const TDirArray& entries, const std::vector<size_t>& order);
  ~TestAhead();
  TestAhead(const TestAhead&) = delete;
  TestAhead& operator=(const TestAhead&) = delete;

  // Entry `index` decoded, when it was decoded ahead and not taken before;
  // null otherwise. Valid until the next Take. Entries before it that were
  // never taken are dropped.
  DecodedEntry* Take(size_t index);

 private:
  void ReadAhead();

  File& archive_;
  const TDirArray& entries_;
  std::vector<size_t> order_;  // the entries that may be decoded ahead
  size_t next_ = 0;            // the next of them to read
  std::unique_ptr<WorkerPool> workers_;
  std::deque<std::unique_ptr<DecodedEntry>> flight_;
  std::unique_ptr<DecodedEntry> current_;  // the one taken last
  std::uint64_t flightBytes_ = 0;
};

}  // namespace varnock
