// The file seam on POSIX systems, and the errno values in the program's
// terms.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/File.h"
#include "platform/FileLayer.h"
#include "platform/TempFile.h"

namespace varnock {

namespace {

// Maps an errno value to the program's Fault. A code with no entry becomes kOther, and 0 is kNone,
// so an error that was never set tests as no failure. For example, EDQUOT (a used-up quota) reads
// as kNoSpace, the same as a full disk.
Fault FaultOf(int code) {
  switch (code) {
    case 0: return Fault::kNone;
    case ENOENT: return Fault::kNotFound;
    case ENOTDIR: return Fault::kNotAFolder;
    case EISDIR: return Fault::kIsFolder;
    case EEXIST: return Fault::kExists;
    case EACCES:
    case EPERM: return Fault::kAccessDenied;
    case EROFS: return Fault::kReadOnlyVolume;
    case ENOSPC:
    case EDQUOT: return Fault::kNoSpace;
    case ENAMETOOLONG: return Fault::kNameTooLong;
    case EWOULDBLOCK: return Fault::kLocked;
    case EINTR: return Fault::kInterrupted;
    case EFBIG:
    case EOVERFLOW: return Fault::kTooLarge;
    case EINVAL: return Fault::kInvalid;
    case EOPNOTSUPP: return Fault::kUnsupported;
    case EIO: return Fault::kIo;
    default: return Fault::kOther;
  }
}

// Turns a Fault back into one errno value, so that SystemReason has a code to pass to strerror for
// errors the program makes itself. Where two codes share a fault, the first one FaultOf lists
// wins: kNoSpace gives ENOSPC. kNotRegular gives EINVAL, which FaultOf reads back as kInvalid.
int CodeOf(Fault fault) {
  switch (fault) {
    case Fault::kNone: return 0;
    case Fault::kNotFound: return ENOENT;
    case Fault::kNotAFolder: return ENOTDIR;
    case Fault::kIsFolder: return EISDIR;
    case Fault::kExists: return EEXIST;
    case Fault::kAccessDenied: return EACCES;
    case Fault::kReadOnlyVolume: return EROFS;
    case Fault::kNoSpace: return ENOSPC;
    case Fault::kNameTooLong: return ENAMETOOLONG;
    case Fault::kLocked: return EWOULDBLOCK;
    case Fault::kInterrupted: return EINTR;
    case Fault::kNotRegular: return EINVAL;
    case Fault::kTooLarge: return EFBIG;
    case Fault::kInvalid: return EINVAL;
    case Fault::kUnsupported: return EOPNOTSUPP;
    case Fault::kIo:
    case Fault::kOther: return EIO;
  }
  return EIO;
}

// Fills `error` from errno and also returns it. It must run straight after the failing call,
// before anything else can change errno.
OsError Failed(OsError& error) {
  error = LastOsError();
  return error;
}

int Fd(FileHandle file) { return static_cast<int>(file.value); }
// Every negative descriptor becomes -1, the one value FileHandle treats as not open.
FileHandle HandleOf(int fd) { return FileHandle{fd < 0 ? -1 : static_cast<std::intptr_t>(fd)}; }

// A failed open records errno in `error` and returns a handle that is not open. A success leaves
// `error` untouched, as FileLayer promises.
FileHandle Opened(int fd, OsError& error) {
  if (fd < 0) Failed(error);
  return HandleOf(fd);
}

// Serves the calls that return 0 on success and -1 with errno set on failure.
bool Done(int result, OsError& error) {
  if (result == 0) return true;
  Failed(error);
  return false;
}

// Holds the layer built from this source, made once on first use. Files falls back to it whenever
// no test has installed another.
FileLayer& SystemLayer() {
  static FileLayer layer;
  return layer;
}
// Holds the layer a test installed, or null. Each ScopedFileLayer keeps the value it replaced and
// restores it, so scopes nest.
FileLayer* g_current = nullptr;

}  // namespace

OsError LastOsError() {
  // errno is read once, so the fault and the code always describe the same failure.
  const int code = errno;
  return OsError{FaultOf(code), code};
}

OsError OsErrorFor(Fault fault) {
  const int code = CodeOf(fault);
  return OsError{fault, code};
}

std::string SystemReason(const OsError& error) {
  // An error made from a fault alone has code 0 and borrows that fault's errno for its text. A
  // full stop is added so the reason reads as a sentence after the name, as in "Cannot open file
  // "a". No such file or directory."
  std::string reason = std::strerror(error.code != 0 ? error.code : CodeOf(error.fault));
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return reason;
}

std::string TempFolder() {
  const char* dir = std::getenv("TMPDIR");
  // Uses TMPDIR when it is set and not empty, and /tmp otherwise. Trailing slashes are dropped
  // except the root's own: "/var/tmp//" gives "/var/tmp", and "/" stays "/".
  std::string folder = (dir && *dir) ? dir : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::uint32_t NewFileMode() {
  // The umask is read from the kernel's status file: setting it to read it
  // back would race with threads that create files meanwhile.
  mode_t mask = 022;
  bool found = false;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned int value = 0;
      // The kernel writes the mask in octal. A "Umask: 0022" line gives 0666 & ~022 = 0644.
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        found = true;
        break;
      }
    }
    std::fclose(status);
  }
  if (!found) {
    // Without the status file, the mask is set to 022 only to learn the old value, which is put
    // straight back.
    mask = ::umask(022);
    ::umask(mask);
  }
  return static_cast<std::uint32_t>(0666 & ~mask);
}

FileHandle FileLayer::OpenRead(const std::string& path, OsError& error) {
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  return Opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), error);
}

// O_NOFOLLOW makes the open fail when the last element is a symbolic link; links earlier in the
// path are still followed.
FileHandle FileLayer::OpenReadHere(const std::string& path, OsError& error) {
  return Opened(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC), error);
}

FileHandle FileLayer::OpenRewrite(const std::string& path, OsError& error) {
  // Without O_TRUNC, the contents stay until the caller writes over or truncates them.
  return Opened(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC), error);
}

FileHandle FileLayer::Create(const std::string& path, std::uint32_t mode, OsError& error) {
  // The kernel lowers `mode` by the umask, and only when it makes a new file. A file emptied by
  // O_TRUNC keeps its own mode.
  return Opened(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode)), error);
}

FileHandle FileLayer::CreateSibling(std::string& pathTemplate, OsError& error) {
  // mkostemp rewrites its argument in place, so it gets a null-terminated copy. The caller's
  // template changes only on success and is left as given on failure.
  std::vector<char> buffer(pathTemplate.begin(), pathTemplate.end());
  buffer.push_back('\0');
  const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd >= 0) pathTemplate.assign(buffer.data());
  return Opened(fd, error);
}

FileHandle FileLayer::CreateTemp(const std::string& folder, const std::string& prefix, std::string& made,
                                 OsError& error) {
  std::string base = folder.empty() ? TempFolder() : folder;
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  // With an empty folder, TMPDIR unset and prefix "vk", the template is "/tmp/vkXXXXXX", whose X's
  // CreateSibling replaces.
  made = base + "/" + prefix + "XXXXXX";
  return CreateSibling(made, error);
}

std::int64_t FileLayer::Read(FileHandle file, void* buffer, std::size_t count, OsError& error) {
  // Makes one read call and returns a short count as it is; callers that need more must call
  // again.
  const ssize_t n = ::read(Fd(file), buffer, count);
  if (n < 0) Failed(error);
  return n;
}

std::int64_t FileLayer::Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) {
  const ssize_t n = ::write(Fd(file), buffer, count);
  if (n < 0) Failed(error);
  return n;
}

std::int64_t FileLayer::Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error) {
  const int whence = from == SeekFrom::kStart ? SEEK_SET : from == SeekFrom::kEnd ? SEEK_END : SEEK_CUR;
  // Returns the new offset counted from the start whatever `from` was; a negative result means
  // failure.
  const off_t pos = ::lseek(Fd(file), static_cast<off_t>(offset), whence);
  if (pos < 0) Failed(error);
  return pos;
}

bool FileLayer::Truncate(FileHandle file, std::uint64_t length, OsError& error) {
  return Done(::ftruncate(Fd(file), static_cast<off_t>(length)), error);
}

bool FileLayer::Reserve(FileHandle file, std::uint64_t length, OsError& error) {
  // An empty reservation succeeds with no call. posix_fallocate returns its error rather than
  // setting errno, so the code is mapped here directly.
  if (length == 0) return true;
  const int code = ::posix_fallocate(Fd(file), 0, static_cast<off_t>(length));
  if (code == 0) return true;
  error = OsError{FaultOf(code), code};
  return false;
}

bool FileLayer::Flush(FileHandle file, OsError& error) { return Done(::fsync(Fd(file)), error); }

bool FileLayer::Close(FileHandle file, OsError& error) { return Done(::close(Fd(file)), error); }

bool FileLayer::Inspect(FileHandle file, HandleFacts& facts, OsError& error) {
  struct stat st {};
  // fstat asks about the open file itself, so the facts stay true of it even after its name is
  // moved or removed.
  if (::fstat(Fd(file), &st) != 0) {
    Failed(error);
    return false;
  }
  facts.isRegular = S_ISREG(st.st_mode);
  facts.isFolder = S_ISDIR(st.st_mode);
  facts.stamp = {static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                 static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
  facts.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  // This is 0 once every name of a file still held open has been removed.
  facts.links = static_cast<std::uint32_t>(st.st_nlink);
  return true;
}

bool FileLayer::Lock(FileHandle file, bool wait, OsError& error) {
  for (;;) {
    // An exclusive flock lasts until the descriptor closes. A wait cut short by a signal is
    // retried. With `wait` false, a claim held elsewhere fails, which maps to kLocked.
    if (::flock(Fd(file), LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) {
      Failed(error);
      return false;
    }
  }
}

bool FileLayer::SetMode(FileHandle file, std::uint32_t mode, OsError& error) {
  return Done(::fchmod(Fd(file), static_cast<mode_t>(mode)), error);
}

bool FileLayer::Commit(const std::string& from, const std::string& to, OsError& error) {
  // rename replaces an existing `to` in one step.
  return Done(std::rename(from.c_str(), to.c_str()), error);
}

bool FileLayer::CommitIfAbsent(const std::string& from, const std::string& to, OsError& error) {
  // RENAME_NOREPLACE fails with EEXIST when `to` exists. EINVAL or ENOSYS means the kernel or file
  // system lacks the flag, so the fallback is tried.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    Failed(error);
    return false;
  }
  // A file system without the flag: a second name made only where none is,
  // then the first taken away.
  if (::link(from.c_str(), to.c_str()) != 0) {
    Failed(error);
    return false;
  }
  ::unlink(from.c_str());
  // link refuses an existing `to`, so the check and the naming are one step. Success is reported
  // once the new name exists, whatever the unlink did.
  return true;
}

bool FileLayer::Remove(const std::string& path, OsError& error) { return Done(::unlink(path.c_str()), error); }

std::string CurrentNameOf(FileHandle file) {
  char buffer[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(Fd(file));
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
  // readlink writes no terminator, so its count gives the length. On failure the name is empty.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// Every caller goes through this, so an installed layer replaces the system's for all of them at
// once.
FileLayer& Files() { return g_current ? *g_current : SystemLayer(); }

// The layer passed in must outlive this object, since only its address is kept.
ScopedFileLayer::ScopedFileLayer(FileLayer& layer) : previous_(g_current) { g_current = &layer; }
ScopedFileLayer::~ScopedFileLayer() { g_current = previous_; }

}  // namespace varnock
