// RAII files over the seam, whole-file reads and atomic replacement.
#include "platform/File.h"

#include <cstdint>

#include "platform/FileLayer.h"
#include "platform/Path.h"

namespace varnock {

FileError CannotOpenError(const std::string& path, OsError error) {
  // The message reads "Cannot open file "<path>". <reason>", and the error is kept for callers
  // that test its fault.
  return FileError("Cannot open file \"" + path + "\". " + SystemReason(error), error);
}

FileError CannotCreateError(const std::string& path, OsError error) {
  return FileError("Cannot create file \"" + path + "\". " + SystemReason(error), error);
}

static FileError IoError(const char* what, const std::string& path, OsError error) {
  return FileError(std::string(what) + " \"" + path + "\". " + SystemReason(error), error);
}

// Close failures are dropped: this runs from the destructor and from move assignment, which must
// not throw.
static void CloseQuietly(FileHandle handle) {
  OsError ignored;
  Files().Close(handle, ignored);
}

File::~File() {
  if (handle_.IsOpen()) CloseQuietly(handle_);
}

File::File(File&& other) noexcept
    : handle_(other.handle_),
      path_(std::move(other.path_)),
      openStamp_(other.openStamp_),
      position_(other.position_),
      positionKnown_(other.positionKnown_) {
  // The source is left closed, so its destructor closes nothing, and it no longer trusts a cached
  // position.
  other.handle_ = FileHandle{};
  other.positionKnown_ = false;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The self-move guard keeps a file from closing its own handle before taking it over.
    if (handle_.IsOpen()) CloseQuietly(handle_);
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    openStamp_ = other.openStamp_;
    position_ = other.position_;
    positionKnown_ = other.positionKnown_;
    other.handle_ = FileHandle{};
    other.positionKnown_ = false;
  }
  return *this;
}

File File::OpenRead(const std::string& path) {
  OsError error;
  const FileHandle handle = Files().OpenRead(path, error);
  if (!handle.IsOpen()) throw CannotOpenError(path, error);
  // The File owns the handle from here on, so each throw below closes it through the destructor.
  File file(handle, path);
  HandleFacts facts;
  if (!Files().Inspect(handle, facts, error)) throw CannotOpenError(path, error);
  if (facts.isFolder) throw CannotOpenError(path, OsErrorFor(Fault::kIsFolder));
  // A pipe or a device has no end to read to, or none worth reading.
  if (!facts.isRegular)
    throw FileError("Cannot open file \"" + path + "\". Not a regular file", OsErrorFor(Fault::kNotRegular));
  file.openStamp_ = facts.stamp;
  file.position_ = 0;
  file.positionKnown_ = true;
  return file;
}

File File::Create(const std::string& path, std::uint32_t mode) {
  OsError error;
  const FileHandle handle = Files().Create(path, mode, error);
  if (!handle.IsOpen()) throw CannotCreateError(path, error);
  File file(handle, path);
  // A newly created file starts at offset 0, so the position counts as known without asking the
  // system.
  file.positionKnown_ = true;
  return file;
}

File File::Adopt(FileHandle handle, std::string path) { return File(handle, std::move(path)); }

size_t File::Read(void* buffer, size_t count) {
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    OsError error;
    const std::int64_t n = Files().Read(handle_, out + done, count - done, error);
    if (n < 0) {
      // An interrupted call is retried; any other failure leaves the position unknown, since part
      // of the data may already have moved it.
      if (error.fault == Fault::kInterrupted) continue;
      positionKnown_ = false;
      throw IoError("Read error on file", path_, error);
    }
    // End of file ends the loop early: asking for 100 bytes where 60 remain returns 60, and
    // position_ grows by that count.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += done;
  return done;
}

void File::WriteAll(const void* buffer, size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    OsError error;
    const std::int64_t n = Files().Write(handle_, in, count, error);
    if (n < 0) {
      if (error.fault == Fault::kInterrupted) continue;
      positionKnown_ = false;
      throw IoError("Write error on file", path_, error);
    }
    // A write that moves no byte would loop forever, so it is reported as a full volume.
    if (n == 0) {
      positionKnown_ = false;
      throw IoError("Write error on file", path_, OsErrorFor(Fault::kNoSpace));
    }
    in += n;
    count -= static_cast<size_t>(n);
    position_ += static_cast<std::uint64_t>(n);
  }
}

void File::Seek(std::uint64_t offset) {
  // Cleared first, so a seek that fails leaves Position to ask the system again.
  positionKnown_ = false;
  if (offset > static_cast<std::uint64_t>(INT64_MAX))
    throw IoError("Seek error on file", path_, OsErrorFor(Fault::kInvalid));
  OsError error;
  const std::int64_t pos = Files().Seek(handle_, static_cast<std::int64_t>(offset), SeekFrom::kStart, error);
  // An error that tests false is replaced by kInvalid, so the message still carries a reason.
  if (pos < 0) throw IoError("Seek error on file", path_, error ? error : OsErrorFor(Fault::kInvalid));
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
}

std::uint64_t File::SeekEnd() {
  positionKnown_ = false;
  OsError error;
  const std::int64_t pos = Files().Seek(handle_, 0, SeekFrom::kEnd, error);
  if (pos < 0) throw IoError("Seek error on file", path_, error);
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
  return position_;
}

std::uint64_t File::Position() {
  // Answered from the cache while it is trusted; otherwise a seek by 0 from the current place
  // reads the position and refills the cache.
  if (positionKnown_) return position_;
  OsError error;
  const std::int64_t pos = Files().Seek(handle_, 0, SeekFrom::kCurrent, error);
  if (pos < 0) throw IoError("Seek error on file", path_, error);
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
  return position_;
}

void File::Truncate(std::uint64_t length) {
  OsError error;
  if (!Files().Truncate(handle_, length, error)) throw IoError("Cannot truncate file", path_, error);
}

void File::Sync() {
  OsError error;
  // A pipe or a volume that takes no flush has nothing to lose by it.
  if (!Files().Flush(handle_, error) && error.fault != Fault::kInvalid && error.fault != Fault::kReadOnlyVolume &&
      error.fault != Fault::kUnsupported)
    throw IoError("Write error on file", path_, error);
}

HandleFacts File::Facts(const char* what) {
  HandleFacts facts;
  OsError error;
  if (!Files().Inspect(handle_, facts, error)) throw IoError(what, path_, error);
  return facts;
}

std::uint64_t File::Size() { return Facts("Cannot read the size of file").stamp.size; }

FileStamp File::Stamp() { return Facts("Cannot read the size of file").stamp; }

void File::Close() {
  // The handle is cleared before closing, so even when this throws the destructor does not close
  // it a second time; an interrupted close is not reported.
  if (!handle_.IsOpen()) return;
  const FileHandle handle = handle_;
  handle_ = FileHandle{};
  OsError error;
  if (!Files().Close(handle, error) && error.fault != Fault::kInterrupted)
    throw IoError("Write error on file", path_, error);
}

std::string ReadWholeFile(const std::string& path, std::uint64_t limit) {
  File file = File::OpenRead(path);
  const std::uint64_t size = file.Size();
  // Checked before allocating, so a file whose stated size is too large is refused without
  // reserving that much memory.
  if (size > limit)
    throw FileError("File \"" + path + "\" is too large (" + std::to_string(size) + " bytes; at most " +
                        std::to_string(limit) + " are read).",
                    OsErrorFor(Fault::kTooLarge));
  std::string data;
  // Sizes of special files can lie; read until the end, within the limit.
  data.resize(static_cast<size_t>(size));
  size_t got = file.Read(data.data(), data.size());
  data.resize(got);
  char chunk[65536];
  // Reading goes on past the stated size: with limit 10 and a stated size of 8, the first 8 bytes
  // and then a chunk of 5 make 13, which throws.
  for (;;) {
    const size_t n = file.Read(chunk, sizeof chunk);
    if (n == 0) break;
    if (data.size() + n > limit)
      throw FileError("File \"" + path + "\" is too large (at most " + std::to_string(limit) + " bytes are read).",
                      OsErrorFor(Fault::kTooLarge));
    data.append(chunk, n);
  }
  return data;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  // An empty path is refused without a lookup.
  if (path.empty()) return std::nullopt;
  const std::optional<PathFacts> facts = FactsOf(path);
  if (!facts) return std::nullopt;
  return FileIdentity{facts->device, facts->inode};
}

bool SameFile(const std::string& a, const std::string& b) {
  // Equal text needs no lookup; otherwise the first must exist and share device and inode with the
  // second, so two missing paths never compare equal as two empty optionals.
  if (a == b) return true;
  const auto first = IdentityOf(a);
  return first.has_value() && first == IdentityOf(b);
}

bool RegularFileExists(const std::string& path) {
  const std::optional<PathFacts> facts = FactsOf(path);
  return facts && facts->isRegular;
}

bool RemoveFile(const std::string& path) {
  OsError error;
  return Files().Remove(path, error);
}

bool FileExists(const std::string& path) {
  const std::optional<PathFacts> facts = FactsOf(path);
  // Anything that is not a folder counts, devices and pipes included; RegularFileExists is the
  // narrower test.
  return facts && !facts->isFolder;
}

bool FolderExists(const std::string& path) {
  const std::optional<PathFacts> facts = FactsOf(path);
  return facts && facts->isFolder;
}

}  // namespace varnock
