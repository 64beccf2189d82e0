// Files opened through the file seam, released on every path, and the
// errors that name them with the exact texts users see.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/FileFacts.h"
#include "platform/FileLayer.h"
#include "platform/OsError.h"
#include "platform/Text.h"

namespace varnock {

// Any failure of the file layer. The text is the whole message, with the
// control characters of the names it holds written \xNN
// (EscapeControlCharacters): it goes to a terminal or a box as it stands.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, OsError error)
      : std::runtime_error(EscapeControlCharacters(message)), error_(error) {}
  const OsError& Error() const { return error_; }
  varnock::Fault Fault() const { return error_.fault; }

 private:
  OsError error_;
};

// "Cannot open file "%s". %s"
FileError CannotOpenError(const std::string& path, OsError error);
// "Cannot create file "%s". %s"
FileError CannotCreateError(const std::string& path, OsError error);

// A file open through the file seam; closed when the object goes.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading; throws "Cannot open file".
  static File OpenRead(const std::string& path);
  // Creates or truncates for reading and writing; throws "Cannot create file".
  static File Create(const std::string& path, std::uint32_t mode = 0644);
  // Takes over a handle already opened through the seam.
  static File Adopt(FileHandle handle, std::string path);

  bool IsOpen() const { return handle_.IsOpen(); }
  FileHandle Handle() const { return handle_; }
  const std::string& Path() const { return path_; }

  // Reads up to `count` bytes (fewer only at the end); throws on error.
  size_t Read(void* buffer, size_t count);
  // Writes everything or throws "Write error" with the file's path.
  void WriteAll(const void* buffer, size_t count);
  void WriteAll(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }
  void Seek(std::uint64_t offset);
  std::uint64_t SeekEnd();
  std::uint64_t Position();
  void Truncate(std::uint64_t length);
  void Sync();
  std::uint64_t Size();
  // The open file's size and modification time, whatever its name now
  // leads to.
  FileStamp Stamp();
  // The stamp OpenRead took when it checked what it opened: the file as it
  // was then, without another look.
  const FileStamp& StampAtOpen() const { return openStamp_; }
  // Closes now and reports a failed close (a late write error) as an error.
  void Close();

 private:
  File(FileHandle handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  // The open file's facts; throws "<what> \"<path>\". <reason>".
  varnock::HandleFacts Facts(const char* what);
  FileHandle handle_;
  std::string path_;
  FileStamp openStamp_;
  // Where reads and writes stand, once a seek has said it: asking the
  // system after every entry written would cost a call each time.
  std::uint64_t position_ = 0;
  bool positionKnown_ = false;
};

// Reads a whole file; throws "Cannot open file" or a read error. Files
// larger than `limit` bytes are refused with a clear message instead of
// being read into memory.
inline constexpr std::uint64_t kDefaultReadLimit = 64ull * 1024 * 1024;
std::string ReadWholeFile(const std::string& path, std::uint64_t limit = kDefaultReadLimit);

// Which file a path reaches (links followed): two paths name one file when
// their identities are equal.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// True when both paths reach one file, or are the same text.
bool SameFile(const std::string& a, const std::string& b);
// True when the path reaches a regular file (not a folder, pipe or device).
bool RegularFileExists(const std::string& path);

// Removes the file at `path` when there is one; false when there was none
// or it could not be removed.
bool RemoveFile(const std::string& path);

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The POSIX permission bits a new file gets: 0666 less the process's umask
// (0666 where the system keeps none).
std::uint32_t NewFileMode();

}  // namespace varnock
