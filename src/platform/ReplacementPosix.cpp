// POSIX replacement of output files: the checks before a write, the locked
// temporary file beside the target, and its commit by rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "platform/Replacement.h"

namespace varnock {
namespace {

// Longest file name (one path element) that Linux file systems take.
constexpr size_t kLongestName = 255;
constexpr const char* kSiblingMarker = ".vk-";
constexpr size_t kRandomLength = 6;
// Links followed before a name counts as a loop, as the kernel counts.
constexpr int kMostLinks = 40;

struct OutputFacts {
  std::string target;  // links resolved
  bool existed = false;
  mode_t mode = 0;  // permission bits of the existing file
};

FileError Refusal(const std::string& path, const std::string& reason, int systemError) {
  return FileError("Cannot create file \"" + path + "\". " + reason, systemError);
}

std::string ReadLink(const std::string& path) {
  std::string text(PATH_MAX, '\0');
  const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
  if (n < 0) return {};
  text.resize(static_cast<size_t>(n));
  return text;
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied whatever the system is set to: in a folder that everyone may write
// to and that is sticky (/tmp), a link planted by another user could point
// our write at any file we may write. Only a link of our own or of the
// folder's owner is followed there.
void RefuseForeignLink(const std::string& path, const struct stat& link, const std::string& folder) {
  struct stat shared {};
  if (::stat(folder.c_str(), &shared) == 0 && (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0 &&
      link.st_uid != ::geteuid() && link.st_uid != shared.st_uid)
    throw Refusal(path,
                  "It is a symbolic link of another user in a folder that everyone may write to; it is not followed.",
                  EACCES);
}

// Every link on the way is checked: the folders the path names, and each
// link that the name itself leads through.
void RefuseForeignLinks(const std::string& path) {
  std::string prefix;
  for (const std::string& segment : PathSegments(FolderOf(FullPathOf(path)))) {
    const std::string folder = prefix.empty() ? "/" : prefix;
    prefix += "/" + segment;
    struct stat link {};
    if (::lstat(prefix.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) RefuseForeignLink(path, link, folder);
  }
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat link {};
    if (::lstat(current.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return;
    if (hops == kMostLinks) throw CannotCreateError(path, ELOOP);
    const std::string folder = FolderOf(current);
    RefuseForeignLink(path, link, folder);
    const std::string next = ReadLink(current);
    if (next.empty()) return;
    current = PathFrom(folder, next);
  }
}

// What an output name stands for, or the refusal to write it.
OutputFacts InspectOutput(const std::string& path) {
  if (LastElement(path).size() > kLongestName) throw CannotCreateError(path, ENAMETOOLONG);
  RefuseForeignLinks(path);
  OutputFacts facts;
  // A link is followed, so the link stays and its target gets the new
  // content; a link to nothing is itself replaced.
  char resolved[PATH_MAX];
  facts.target = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  if (LastElement(facts.target).size() > kLongestName) throw CannotCreateError(path, ENAMETOOLONG);
  struct stat old {};
  facts.existed = ::stat(facts.target.c_str(), &old) == 0;
  if (!facts.existed) return facts;
  if (S_ISDIR(old.st_mode)) throw CannotCreateError(path, EISDIR);
  // A device or a pipe cannot be replaced by a file without breaking
  // whatever uses it; writing into it is no save either.
  if (!S_ISREG(old.st_mode)) throw Refusal(path, "Not a regular file.", EINVAL);
  // A file without write permission is not replaced, by its mode bits as
  // for anyone else also when root asks: renaming over it would ignore what
  // its permissions say.
  if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, facts.target.c_str(), W_OK, AT_EACCESS) != 0)
    throw CannotCreateError(path, EACCES);
  facts.mode = old.st_mode & 0777;
  return facts;
}

// A stable digest (FNV-1a) that keeps shortened sibling names of different
// long names apart.
std::uint32_t NameDigest(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

bool IsRandomPart(const std::string& text) {
  for (const char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A writer holds the lock of its temporary file from its creation to its
// commit; one whose lock can be taken was left by a writer that is gone
// (killed, or the machine stopped). Only regular files with one name are
// taken away, and only while that name still leads to the file locked.
void RemoveAbandonedSiblings(const std::string& folder, const std::string& prefix) {
  for (const std::string& name : ListFolder(folder)) {
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!IsRandomPart(name.substr(prefix.size()))) continue;
    const std::string path = JoinPath(folder, name);
    const int fd = Files().Open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (fd < 0) continue;
    struct stat held {};
    struct stat now {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink == 1 && Files().Lock(fd, false) == 0 &&
        ::lstat(path.c_str(), &now) == 0 && SameInode(held, now))
      Files().Unlink(path);
    Files().Close(fd);
  }
}

}  // namespace

std::string SiblingPrefix(const std::string& name) {
  const std::string marker = kSiblingMarker;
  if (1 + name.size() + marker.size() + kRandomLength <= kLongestName) return "." + name + marker;
  char digest[16];
  std::snprintf(digest, sizeof digest, "~%08x", static_cast<unsigned>(NameDigest(name)));
  const std::string tail = std::string(digest) + marker;
  size_t keep = kLongestName - 1 - tail.size() - kRandomLength;
  // Cut between characters, so the shortened name stays readable UTF-8.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return "." + name.substr(0, keep) + tail;
}

void CheckReplaceable(const std::string& path) { (void)InspectOutput(path); }

Replacement Replacement::Open(const std::string& path) {
  const OutputFacts facts = InspectOutput(path);
  Replacement replacement;
  replacement.Create(path, facts.target, facts.existed, facts.mode);
  return replacement;
}

void Replacement::Create(const std::string& path, const std::string& target, bool existed, mode_t mode) {
  const std::string folder = FolderOf(target);
  const std::string prefix = SiblingPrefix(LastElement(target));
  RemoveAbandonedSiblings(folder, prefix);
  // A sweep by another writer between the creation and the lock is noticed
  // and the file made again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string made = JoinPath(folder, prefix + "XXXXXX");
    const int fd = Files().MakeTemp(made);
    if (fd < 0) throw CannotCreateError(path, errno);
    // Errors while writing name the file the user asked for.
    File written = File::Adopt(fd, target);
    // The lock lives on a descriptor of its own, so that the written one
    // can be closed (and a late write error seen) before the commit while
    // the file stays claimed.
    const int lockFd = Files().Open(made, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
    if (lockFd < 0 && errno == ENOENT) continue;
    if (lockFd < 0 || Files().Lock(lockFd, true) != 0) {
      const int error = errno;
      if (lockFd >= 0) Files().Close(lockFd);
      Files().Unlink(made);
      throw CannotCreateError(path, error);
    }
    File held = File::Adopt(lockFd, made);
    struct stat a {};
    struct stat b {};
    struct stat now {};
    if (::fstat(fd, &a) == 0 && ::fstat(lockFd, &b) == 0 && SameInode(a, b) && a.st_nlink > 0 &&
        ::lstat(made.c_str(), &now) == 0 && SameInode(a, now)) {
      output_ = std::move(written);
      lock_ = std::move(held);
      siblingPath_ = made;
      target_ = target;
      shownName_ = path;
      targetExisted_ = existed;
      mode_ = existed ? mode : NewFileMode();
      return;
    }
  }
  throw CannotCreateError(path, EAGAIN);
}

Replacement::~Replacement() { Discard(); }

Replacement::Replacement(Replacement&& other) noexcept
    : output_(std::move(other.output_)),
      lock_(std::move(other.lock_)),
      siblingPath_(std::move(other.siblingPath_)),
      target_(std::move(other.target_)),
      shownName_(std::move(other.shownName_)),
      targetExisted_(other.targetExisted_),
      mode_(other.mode_) {
  other.siblingPath_.clear();
}

Replacement& Replacement::operator=(Replacement&& other) noexcept {
  if (this != &other) {
    Discard();
    output_ = std::move(other.output_);
    lock_ = std::move(other.lock_);
    siblingPath_ = std::move(other.siblingPath_);
    target_ = std::move(other.target_);
    shownName_ = std::move(other.shownName_);
    targetExisted_ = other.targetExisted_;
    mode_ = other.mode_;
    other.siblingPath_.clear();
  }
  return *this;
}

void Replacement::GiveMode() noexcept {
  // A file system that keeps no modes (FAT) refuses the change; the file is
  // still worth its name there.
  [[maybe_unused]] const int ignored = ::fchmod(lock_.Descriptor(), mode_);
}

void Replacement::Commit() {
  if (siblingPath_.empty()) throw CannotCreateError(shownName_, ENOENT);
  GiveMode();
  if (Files().Rename(siblingPath_, target_) != 0) {
    const int error = errno;
    const std::string shown = shownName_;
    Discard();
    throw CannotCreateError(shown, error);
  }
  siblingPath_.clear();
  lock_ = File();
  output_ = File();
}

bool Replacement::CommitIfAbsent() {
  if (siblingPath_.empty()) return false;
  GiveMode();
  if (Files().RenameNoReplace(siblingPath_, target_) != 0) {
    Discard();
    return false;
  }
  siblingPath_.clear();
  lock_ = File();
  output_ = File();
  return true;
}

void Replacement::Discard() noexcept {
  output_ = File();
  if (!siblingPath_.empty()) Files().Unlink(siblingPath_);
  siblingPath_.clear();
  // Released last: until the name is gone, nobody may take it for abandoned.
  lock_ = File();
}

namespace {

// Where the folder takes no new file but the file itself may be written. The
// room for the new content is reserved before a byte changes, so a full disk
// refuses the write with the old bytes untouched; only then is the file
// overwritten and cut to its new length.
void RewriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = Files().Open(path, O_WRONLY | O_NOFOLLOW, 0);
  if (fd < 0) throw CannotCreateError(path, errno);
  File file = File::Adopt(fd, path);
  if (Files().Allocate(fd, static_cast<off_t>(bytes.size())) != 0) throw CannotCreateError(path, errno);
  file.WriteAll(bytes);
  file.Truncate(bytes.size());
  file.Sync();
  file.Close();
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& failureText) {
  const std::string ownRefusal = "Cannot create file \"" + path + "\".";
  try {
    const OutputFacts facts = InspectOutput(path);
    Replacement replacement;
    try {
      replacement.Create(path, facts.target, facts.existed, facts.mode);
    } catch (const FileError& e) {
      const int error = e.SystemError();
      // A folder that takes no new files may still let the file itself be
      // rewritten; that is the one case where the write is not atomic.
      if ((error == EACCES || error == EPERM || error == EROFS) && facts.existed) {
        RewriteInPlace(facts.target, bytes);
        return;
      }
      throw;
    }
    File& file = replacement.Output();
    file.WriteAll(bytes);
    file.Sync();
    file.Close();
    replacement.Commit();
  } catch (const FileError& e) {
    if (!failureText.empty()) throw FileError(failureText, e.SystemError());
    // A refusal already names the file the caller asked for and says why.
    if (std::string_view(e.what()).substr(0, ownRefusal.size()) == ownRefusal) throw;
    // Whatever other step failed (a full disk, the rename), the file the
    // caller asked for could not be created: name that one.
    throw CannotCreateError(path, e.SystemError());
  }
}

}  // namespace varnock
