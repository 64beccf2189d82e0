// RAII files over the seam, whole-file reads and atomic replacement.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/FileLayer.h"
#include "platform/Path.h"

namespace varnock {

std::string SystemReason(int systemError) {
  std::string reason = std::strerror(systemError);
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return reason;
}

FileError CannotOpenError(const std::string& path, int systemError) {
  return FileError("Cannot open file \"" + path + "\". " + SystemReason(systemError), systemError);
}

FileError CannotCreateError(const std::string& path, int systemError) {
  return FileError("Cannot create file \"" + path + "\". " + SystemReason(systemError), systemError);
}

static FileError IoError(const char* what, const std::string& path, int systemError) {
  return FileError(std::string(what) + " \"" + path + "\". " + SystemReason(systemError), systemError);
}

File::~File() {
  if (fd_ >= 0) Files().Close(fd_);
}

File::File(File&& other) noexcept
    : fd_(other.fd_),
      path_(std::move(other.path_)),
      openStamp_(other.openStamp_),
      position_(other.position_),
      positionKnown_(other.positionKnown_) {
  other.fd_ = -1;
  other.positionKnown_ = false;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) Files().Close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    openStamp_ = other.openStamp_;
    position_ = other.position_;
    positionKnown_ = other.positionKnown_;
    other.fd_ = -1;
    other.positionKnown_ = false;
  }
  return *this;
}

File File::OpenRead(const std::string& path) {
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  const int fd = Files().Open(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) throw CannotOpenError(path, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    Files().Close(fd);
    throw CannotOpenError(path, error);
  }
  if (!S_ISREG(st.st_mode)) {
    Files().Close(fd);
    if (S_ISDIR(st.st_mode)) throw CannotOpenError(path, EISDIR);
    // A pipe or a device has no end to read to, or none worth reading.
    throw FileError("Cannot open file \"" + path + "\". Not a regular file", EINVAL);
  }
  File file(fd, path);
  file.openStamp_ = {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
  file.position_ = 0;
  file.positionKnown_ = true;
  return file;
}

File File::Create(const std::string& path, int mode) {
  const int fd = Files().Open(path, O_RDWR | O_CREAT | O_TRUNC, mode);
  if (fd < 0) throw CannotCreateError(path, errno);
  File file(fd, path);
  file.positionKnown_ = true;
  return file;
}

File File::Adopt(int fd, std::string path) { return File(fd, std::move(path)); }

size_t File::Read(void* buffer, size_t count) {
  size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = Files().Read(fd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      positionKnown_ = false;
      throw IoError("Read error on file", path_, errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  position_ += done;
  return done;
}

void File::WriteAll(const void* buffer, size_t count) {
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t n = Files().Write(fd_, in, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      positionKnown_ = false;
      throw IoError("Write error on file", path_, errno);
    }
    if (n == 0) {
      positionKnown_ = false;
      throw IoError("Write error on file", path_, ENOSPC);
    }
    in += n;
    count -= static_cast<size_t>(n);
    position_ += static_cast<std::uint64_t>(n);
  }
}

void File::Seek(std::uint64_t offset) {
  positionKnown_ = false;
  if (offset > static_cast<std::uint64_t>(LLONG_MAX)) throw IoError("Seek error on file", path_, EINVAL);
  const off_t pos = Files().Seek(fd_, static_cast<off_t>(offset), SEEK_SET);
  if (pos < 0) throw IoError("Seek error on file", path_, errno ? errno : EINVAL);
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
}

std::uint64_t File::SeekEnd() {
  positionKnown_ = false;
  const off_t pos = Files().Seek(fd_, 0, SEEK_END);
  if (pos < 0) throw IoError("Seek error on file", path_, errno);
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
  return position_;
}

std::uint64_t File::Position() {
  if (positionKnown_) return position_;
  const off_t pos = Files().Seek(fd_, 0, SEEK_CUR);
  if (pos < 0) throw IoError("Seek error on file", path_, errno);
  position_ = static_cast<std::uint64_t>(pos);
  positionKnown_ = true;
  return position_;
}

void File::Truncate(std::uint64_t length) {
  if (Files().Truncate(fd_, static_cast<off_t>(length)) != 0) throw IoError("Cannot truncate file", path_, errno);
}

void File::Sync() {
  if (Files().Sync(fd_) != 0 && errno != EINVAL && errno != EROFS) throw IoError("Write error on file", path_, errno);
}

std::uint64_t File::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw IoError("Cannot read the size of file", path_, errno);
  return static_cast<std::uint64_t>(st.st_size);
}

FileStamp File::Stamp() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw IoError("Cannot read the size of file", path_, errno);
  return {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

void File::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (Files().Close(fd) != 0 && errno != EINTR) throw IoError("Write error on file", path_, errno);
}

std::string ReadWholeFile(const std::string& path, std::uint64_t limit) {
  File file = File::OpenRead(path);
  const std::uint64_t size = file.Size();
  if (size > limit)
    throw FileError("File \"" + path + "\" is too large (" + std::to_string(size) + " bytes; at most " +
                        std::to_string(limit) + " are read).",
                    EFBIG);
  std::string data;
  // Sizes of special files can lie; read until the end, within the limit.
  data.resize(static_cast<size_t>(size));
  size_t got = file.Read(data.data(), data.size());
  data.resize(got);
  char chunk[65536];
  for (;;) {
    const size_t n = file.Read(chunk, sizeof chunk);
    if (n == 0) break;
    if (data.size() + n > limit)
      throw FileError("File \"" + path + "\" is too large (at most " + std::to_string(limit) + " bytes are read).",
                      EFBIG);
    data.append(chunk, n);
  }
  return data;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const auto first = IdentityOf(a);
  return first.has_value() && first == IdentityOf(b);
}

bool RegularFileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

mode_t NewFileMode() {
  // The umask is read from the kernel's status file: setting it to read it
  // back would race with threads that create files meanwhile.
  mode_t mask = 022;
  bool found = false;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned int value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        found = true;
        break;
      }
    }
    std::fclose(status);
  }
  if (!found) {
    mask = ::umask(022);
    ::umask(mask);
  }
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace varnock
