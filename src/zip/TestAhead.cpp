// Reading the entries of a test pass ahead, decoding them on the workers.
#include "zip/TestAhead.h"

#include <algorithm>
#include <cstring>

#include "zip/Records.h"
#include "zip/SourceFile.h"

namespace varnock {
namespace {

// An entry is decoded ahead when its compressed and decoded bytes together
// stay within this; the entries in flight stay within the budget, so two
// such entries can be decoded at once.
constexpr std::uint64_t kEntryLimit = 12u << 20;
constexpr std::uint64_t kBudget = 24u << 20;
// Each worker's output buffer: the decoded bytes are only summed, so a small
// one costs no more than a large one.
constexpr size_t kStep = 256u << 10;
// Entries in flight at most, and how many must have been taken before the
// next burst is read: a worker woken for every small entry would cost more
// than decoding it.
constexpr size_t kMaxEntries = 512;
constexpr size_t kBurst = 128;
// What the small entries the owner waits for at once hold (BatchEnd).
constexpr std::uint64_t kBatchBytes = 256u << 10;

// What an entry holds in flight: its data as read and its decoder's output
// buffer.
std::uint64_t Charge(const CentralHeader& header) {
  return header.compressedSize + std::min<std::uint64_t>(kStep, std::uint64_t{header.uncompressedSize} + 1);
}

}  // namespace

void DecodedEntry::Run() {
  if (!headerRead) return;
  size_t position = 0;
  passed = DecodeEntryData(
      [&](unsigned char* buffer, size_t size) {
        const size_t count = std::min(size, input.size() - position);
        std::memcpy(buffer, input.data() + position, count);
        position += count;
        return count;
      },
      data,
      [&](std::uint64_t consumed) {
        steps.push_back(consumed);
        return false;
      },
      kStep);
  input = {};
}

TestAhead::TestAhead(File& archive, const TDirArray& entries, const std::vector<size_t>& order)
    : archive_(archive), entries_(entries) {
  for (size_t index : order) {
    const CentralHeader& header = entries[index].header;
    if (header.externalAttributes & kAttrFolder) continue;
    if (std::uint64_t{header.compressedSize} + header.uncompressedSize <= kEntryLimit) order_.push_back(index);
  }
}

TestAhead::~TestAhead() {
  // The workers may still be decoding entries that are about to be freed.
  if (workers_) workers_->Forget();
}

DecodedEntry* TestAhead::Take(size_t index) {
  if (current_) {
    flightBytes_ -= current_->charge;
    current_.reset();
  }
  while (!flight_.empty() && flight_.front()->index < index) {
    workers_->Wait(*flight_.front());
    flightBytes_ -= flight_.front()->charge;
    flight_.pop_front();
  }
  while (next_ < order_.size() && order_[next_] < index) ++next_;
  ReadAhead();
  if (flight_.empty() || flight_.front()->index != index) return nullptr;
  workers_->Wait(*flight_.front(), BatchEnd(flight_, kBatchBytes, [](const DecodedEntry& e) { return e.charge; }));
  current_ = std::move(flight_.front());
  flight_.pop_front();
  return current_.get();
}

void TestAhead::ReadAhead() {
  if (flightBytes_ + kEntryLimit > kBudget || flight_.size() + kBurst > kMaxEntries) return;
  while (next_ < order_.size() && flight_.size() < kMaxEntries) {
    const TDirItem& item = entries_[order_[next_]];
    if (flightBytes_ + Charge(item.header) > kBudget) break;
    auto entry = std::make_unique<DecodedEntry>();
    entry->index = order_[next_++];
    entry->data.method = item.header.method;
    entry->data.compressedSize = item.header.compressedSize;
    entry->data.uncompressedSize = item.header.uncompressedSize;
    entry->data.crc = item.header.crc;
    try {
      // As the test of one entry reads it: the local header, then the data
      // behind its name and extra field. The local lengths are what count;
      // when they are the central ones, as this writer makes them, header
      // and data come in one read.
      const std::uint64_t offset = item.header.localHeaderOffset;
      const std::uint64_t expectedLead =
          std::uint64_t{kLocalHeaderSize} + item.header.nameLength + item.header.extraLength;
      std::vector<unsigned char> bytes(static_cast<size_t>(expectedLead + item.header.compressedSize));
      archive_.Seek(offset);
      const size_t got = archive_.Read(bytes.data(), bytes.size());
      if (got >= kLocalHeaderSize) {
        entry->headerRead = true;
        LocalImage local{};
        std::memcpy(local.data(), bytes.data(), local.size());
        const LocalLengths lengths = DecodeLocalLengths(local);
        const std::uint64_t lead = std::uint64_t{kLocalHeaderSize} + lengths.nameLength + lengths.extraLength;
        if (lead == expectedLead) {
          bytes.resize(std::max<size_t>(got, static_cast<size_t>(lead)));
          bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lead));
          entry->input = std::move(bytes);
        } else {
          archive_.Seek(offset + lead);
          entry->input.resize(item.header.compressedSize);
          entry->input.resize(archive_.Read(entry->input.data(), entry->input.size()));
        }
      }
    } catch (const FileError&) {
      entry->readError = std::current_exception();
      entry->input.clear();
    }
    if (!workers_) workers_ = std::make_unique<WorkerPool>();
    entry->charge = Charge(item.header);
    flightBytes_ += entry->charge;
    flight_.push_back(std::move(entry));
    workers_->Submit(*flight_.back());
  }
  if (workers_) workers_->Flush();
}

}  // namespace varnock
