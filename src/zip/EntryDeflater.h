// The data of one update's entries: each source's bytes compressed into the
// archive as one raw deflate stream built from independently deflated
// chunks, or copied unchanged for mode 0. While one entry is written, the
// chunks of the entries behind it are already being compressed.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"
#include "zip/DeflateChunk.h"
#include "zip/WorkerPool.h"

namespace varnock {

// Bytes per chunk for a compression mode: 1,572,864 for 7..9, 524,288 for
// 1..3, 1,048,576 otherwise.
size_t ChunkSizeFor(int mode);

struct DeflateOutcome {
  std::uint32_t crc = 0;             // CRC-32 of the bytes read
  std::uint64_t compressedSize = 0;  // bytes written to the archive
  std::uint64_t bytesRead = 0;       // source bytes consumed
  // The source's size or modification time, taken from the open file after
  // its last read, differ from what they were when it was opened: it was
  // written to meanwhile, and what was read may be neither its old content
  // nor its new one.
  bool sourceChanged = false;
};

// Called on the caller's thread after each chunk has reached the archive,
// with the source bytes done so far; returns true to stop the entry.
using ChunkProgress = std::function<bool(std::uint64_t bytesDone)>;

// Thrown when a progress call asked to stop.
class EntryCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

// A file to be packed and the compression mode of its entry.
struct EntrySource {
  std::string path;
  int mode = 0;
};

// Entries are taken in the order given. Sources are opened and read on the
// calling thread, ahead of the entry being written but never more than
// (workers + 2) chunks' worth of bytes ahead (counting at most 4 workers);
// workers on every core deflate them. A chunk's bytes depend only on its
// input, its dictionary and its level, so the archive is the same whatever
// the number of cores. What goes wrong with a source ahead of its turn (it
// cannot be opened, a read fails) is kept and raised only when that entry is
// taken or written.
class EntryDeflater {
 public:
  explicit EntryDeflater(std::vector<EntrySource> sources);
  ~EntryDeflater();
  EntryDeflater(const EntryDeflater&) = delete;
  EntryDeflater& operator=(const EntryDeflater&) = delete;

  // Takes entry `index` (at or behind the last one taken) and returns its
  // source's size when opened. Throws the FileError of opening it. Taking an
  // entry again starts it afresh: its source is opened and read again.
  std::uint64_t Take(size_t index);

  // Writes the taken entry's data to `archive` at its position: up to the
  // size Take returned (fewer bytes when the source ends early; a source
  // that grew is read to the size it had when opened, and either way the
  // outcome says that it changed). Mode 0, or
  // an empty source, copies; modes 1..9 deflate each chunk at that level.
  // Throws ECompressionError when zlib refuses, FileError from reads and
  // writes, EntryCancelled. With `held`, the data are appended there instead
  // of written: an entry of one chunk then goes out in one write, its
  // header already final.
  DeflateOutcome Write(File& archive, const ChunkProgress& progress, std::vector<unsigned char>* held = nullptr);

 private:
  struct Source {
    explicit Source(EntrySource source) : given(std::move(source)) {}
    EntrySource given;
    bool opened = false;
    bool taken = false;
    std::uint64_t size = 0;
    int mode = 0;  // the given mode; 0 for an empty source
    std::exception_ptr openError;
    std::exception_ptr readError;
    bool changed = false;
  };

  void ReadAhead();
  bool ReadNextChunk();
  void OpenNext();
  void FinishReading();
  void DropBefore(size_t index);
  void StartAgainAt(size_t index);
  void ReleaseFront();

  std::vector<Source> sources_;
  std::unique_ptr<WorkerPool> workers_;
  std::deque<std::unique_ptr<DeflateChunk>> flight_;  // submitted, oldest first
  std::uint64_t flightBytes_ = 0;
  std::uint64_t budget_ = 0;
  size_t current_ = 0;  // the entry taken last
  // The source being read and where its reading stands.
  size_t reading_ = 0;
  File readFile_;
  std::uint64_t readDone_ = 0;
  FileStamp readStamp_;  // the source being read, as it was when opened
  bool readOpen_ = false;
  std::vector<unsigned char> window_;
};

}  // namespace varnock
