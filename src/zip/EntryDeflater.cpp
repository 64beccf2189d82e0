// Reading ahead across the entries of an update, so that the workers always
// have chunks to deflate while the calling thread writes, in entry order.
#include "zip/EntryDeflater.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace varnock {
namespace {

constexpr size_t kWindowSize = 32768;
// Chunks in flight at most: the bytes budget alone would let thousands of
// tiny files wait at once.
constexpr size_t kMaxChunks = 512;
// Workers that deflate chunks of a large source at once, at most.
constexpr size_t kMostDeflating = 4;
// Source bytes of the small chunks the owner waits for at once (BatchEnd).
constexpr std::uint64_t kBatchBytes = 256u << 10;

void KeepWindow(std::vector<unsigned char>& window, const std::vector<unsigned char>& data) {
  if (data.size() >= kWindowSize) {
    window.assign(data.end() - kWindowSize, data.end());
    return;
  }
  window.insert(window.end(), data.begin(), data.end());
  if (window.size() > kWindowSize) window.erase(window.begin(), window.end() - kWindowSize);
}

}  // namespace

size_t ChunkSizeFor(int mode) {
  if (mode >= 7) return 1572864;
  if (mode >= 1 && mode <= 3) return 524288;
  return 1048576;
}

EntryDeflater::EntryDeflater(std::vector<EntrySource> sources) {
  sources_.reserve(sources.size());
  for (EntrySource& given : sources) sources_.emplace_back(std::move(given));
  // One chunk for every worker, one being read and one being written. A
  // chunk being deflated holds its output and a stream beside its input, so
  // more workers than kMostDeflating share that many chunks: memory stays
  // within its bound however many there are.
  budget_ = (std::min(WorkerPool::DefaultCount(), kMostDeflating) + 2) * ChunkSizeFor(9);
}

EntryDeflater::~EntryDeflater() {
  // The workers may still be making chunks that are about to be freed.
  if (workers_) workers_->Forget();
}

std::uint64_t EntryDeflater::Take(size_t index) {
  if (index >= sources_.size() || index < current_) throw std::logic_error("entries are taken in their order");
  if (sources_[index].taken)
    StartAgainAt(index);
  else
    DropBefore(index);
  current_ = index;
  Source& source = sources_[index];
  source.taken = true;
  // Nothing before this entry is read any more, so its source is next.
  while (!source.opened && !source.openError && ReadNextChunk()) {
  }
  if (source.openError) std::rethrow_exception(source.openError);
  return source.size;
}

DeflateOutcome EntryDeflater::Write(File& archive, const ChunkProgress& progress, std::vector<unsigned char>* held) {
  DeflateOutcome outcome;
  for (;;) {
    ReadAhead();
    // Sources are read in order: once nothing of this entry is in flight
    // after reading ahead, all of it has been read and written.
    if (flight_.empty() || flight_.front()->entry != current_) break;
    DeflateChunk& chunk = *flight_.front();
    workers_->Wait(chunk, BatchEnd(flight_, kBatchBytes, [](const DeflateChunk& c) { return c.input.size(); }));
    if (chunk.error) std::rethrow_exception(chunk.error);
    const std::vector<unsigned char>& data = chunk.Data();
    if (held)
      held->insert(held->end(), data.begin(), data.end());
    else
      archive.WriteAll(data.data(), data.size());
    outcome.compressedSize += data.size();
    outcome.crc =
        static_cast<std::uint32_t>(crc32_combine(outcome.crc, chunk.crc, static_cast<z_off_t>(chunk.input.size())));
    outcome.bytesRead += chunk.input.size();
    ReleaseFront();
    if (progress && progress(outcome.bytesRead)) throw EntryCancelled();
  }
  if (sources_[current_].readError) std::rethrow_exception(sources_[current_].readError);
  outcome.sourceChanged = sources_[current_].changed;
  return outcome;
}

void EntryDeflater::ReadAhead() {
  // Refilled in bursts, once a whole chunk's worth of room (or a quarter of
  // the chunks) is free: the workers then take many small entries for each
  // time they are woken. Large entries refill a chunk at a time as before.
  if (flightBytes_ + ChunkSizeFor(9) > budget_ || flight_.size() + kMaxChunks / 4 > kMaxChunks) return;
  while (flightBytes_ < budget_ && flight_.size() < kMaxChunks && ReadNextChunk()) {
  }
  if (workers_) workers_->Flush();
}

bool EntryDeflater::ReadNextChunk() {
  while (!readOpen_) {
    if (reading_ >= sources_.size()) return false;
    OpenNext();
  }
  Source& source = sources_[reading_];
  auto chunk = std::make_unique<DeflateChunk>();
  chunk->entry = reading_;
  chunk->mode = source.mode;
  const size_t want = static_cast<size_t>(std::min<std::uint64_t>(ChunkSizeFor(chunk->mode), source.size - readDone_));
  chunk->input.resize(want);
  size_t got = 0;
  try {
    got = readFile_.Read(chunk->input.data(), want);
  } catch (const FileError&) {
    source.readError = std::current_exception();
    got = 0;
  }
  if (got == 0) {
    // Ended early or failed: what was read so far is all there is.
    FinishReading();
    return true;
  }
  chunk->input.resize(got);
  readDone_ += got;
  chunk->last = readDone_ >= source.size || got < want;
  if (chunk->mode > 0) {
    chunk->dictionary = window_;
    if (!chunk->last) KeepWindow(window_, chunk->input);
  }
  if (!workers_) workers_ = std::make_unique<WorkerPool>();
  flightBytes_ += got;
  flight_.push_back(std::move(chunk));
  workers_->Submit(*flight_.back());
  if (flight_.back()->last) FinishReading();
  return true;
}

void EntryDeflater::OpenNext() {
  Source& source = sources_[reading_];
  try {
    readFile_ = File::OpenRead(source.given.path);
  } catch (const FileError&) {
    source.openError = std::current_exception();
    ++reading_;
    return;
  }
  source.opened = true;
  readDone_ = 0;
  window_.clear();
  readStamp_ = readFile_.StampAtOpen();
  source.size = readStamp_.size;
  // An empty file is stored: there is nothing to read or deflate.
  source.mode = source.size == 0 ? 0 : source.given.mode;
  if (source.size == 0) {
    FinishReading();
    return;
  }
  readOpen_ = true;
}

void EntryDeflater::FinishReading() {
  // Reading stops at the size the file had when it was opened, so a file
  // that grew since would go in cut short without a word; its open file
  // still tells.
  Source& source = sources_[reading_];
  if (readFile_.IsOpen() && !source.readError) {
    try {
      source.changed = readFile_.Stamp() != readStamp_;
    } catch (const FileError&) {
      source.readError = std::current_exception();
    }
  }
  readFile_ = File();
  readOpen_ = false;
  ++reading_;
}

void EntryDeflater::DropBefore(size_t index) {
  while (!flight_.empty() && flight_.front()->entry < index) {
    workers_->Wait(*flight_.front());
    ReleaseFront();
  }
  if (reading_ < index) {
    readFile_ = File();
    readOpen_ = false;
    reading_ = index;
  }
}

void EntryDeflater::StartAgainAt(size_t index) {
  if (workers_) workers_->Forget();
  flight_.clear();
  flightBytes_ = 0;
  readFile_ = File();
  readOpen_ = false;
  reading_ = index;
  for (size_t i = index; i < sources_.size(); ++i) {
    Source fresh(std::move(sources_[i].given));
    sources_[i] = std::move(fresh);
  }
}

void EntryDeflater::ReleaseFront() {
  flightBytes_ -= flight_.front()->input.size();
  flight_.pop_front();
}

}  // namespace varnock
