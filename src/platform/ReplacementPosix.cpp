// The POSIX side of replacing output files: links checked and followed,
// permission bits, and names compared by inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/ReplacementSystem.h"

namespace varnock {
namespace {

// Longest file name (one path element) that Linux file systems take.
constexpr size_t kLongestName = 255;
// Links followed before a name counts as a loop, as the kernel counts.
constexpr int kMostLinks = 40;

FileError Refusal(const std::string& path, const std::string& reason, OsError error) {
  return FileError("Cannot create file \"" + path + "\". " + reason, error);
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
                  OsErrorFor(Fault::kAccessDenied));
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
    if (hops == kMostLinks) throw CannotCreateError(path, OsError{Fault::kOther, ELOOP});
    const std::string folder = FolderOf(current);
    RefuseForeignLink(path, link, folder);
    const std::string next = ReadLink(current);
    if (next.empty()) return;
    current = PathFrom(folder, next);
  }
}

}  // namespace

OutputFacts InspectOutput(const std::string& path) {
  if (LastElement(path).size() > kLongestName) throw CannotCreateError(path, OsErrorFor(Fault::kNameTooLong));
  RefuseForeignLinks(path);
  OutputFacts facts;
  // A link is followed, so the link stays and its target gets the new
  // content; a link to nothing is itself replaced.
  char resolved[PATH_MAX];
  facts.target = ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  if (LastElement(facts.target).size() > kLongestName) throw CannotCreateError(path, OsErrorFor(Fault::kNameTooLong));
  struct stat old {};
  facts.existed = ::stat(facts.target.c_str(), &old) == 0;
  if (!facts.existed) return facts;
  if (S_ISDIR(old.st_mode)) throw CannotCreateError(path, OsErrorFor(Fault::kIsFolder));
  // A device or a pipe cannot be replaced by a file without breaking
  // whatever uses it; writing into it is no save either.
  if (!S_ISREG(old.st_mode)) throw Refusal(path, "Not a regular file.", OsErrorFor(Fault::kNotRegular));
  // A file without write permission is not replaced, by its mode bits as
  // for anyone else also when root asks: renaming over it would ignore what
  // its permissions say.
  if ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, facts.target.c_str(), W_OK, AT_EACCESS) != 0)
    throw CannotCreateError(path, OsErrorFor(Fault::kAccessDenied));
  facts.mode = static_cast<std::uint32_t>(old.st_mode & 0777);
  return facts;
}


bool StillNamed(const std::string& path, const HandleFacts& held) {
  struct stat now {};
  return ::lstat(path.c_str(), &now) == 0 && static_cast<std::uint64_t>(now.st_dev) == held.identity.device &&
         static_cast<std::uint64_t>(now.st_ino) == held.identity.inode;
}

bool FolderRefusesNewFiles(const OsError& error) {
  return error.fault == Fault::kAccessDenied || error.fault == Fault::kReadOnlyVolume;
}

}  // namespace varnock
