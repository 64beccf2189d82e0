// Paths and folders: the arithmetic on path texts, and the few questions
// about folders that the layers above ask of the operating system. Nothing
// above the platform folder calls the system for these itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace varnock {

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string FolderOf(const std::string& path);
// The last element: everything after the last "/".
std::string LastElement(const std::string& path);
// True when the system takes `name` (one element of a path) for a device
// rather than a file, so that nothing written under it reaches a disk. On
// Windows: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 (also with the
// superscript digits 1, 2 and 3), in any case, alone, followed by spaces, or
// followed by a dot and anything after it ("con.zip", "LPT1.tar.zip",
// "nul .zip"). Never on POSIX, where these are ordinary names.
bool IsDeviceName(const std::string& name);
// `name` joined to `folder` with one "/".
std::string JoinPath(const std::string& folder, const std::string& name);
// True when the path starts at the root rather than at a current folder.
bool IsAbsolutePath(const std::string& path);
// A folder as a chooser gives it, with one trailing separator removed: the
// root becomes empty, and its files are still named from the root by
// JoinFolderName.
std::string WithoutTrailingSeparator(const std::string& folder);
// `folder`, a separator and `name`: from the root when `folder` is empty.
std::string JoinFolderName(const std::string& folder, const std::string& name);
// The folder as the system names it: the root for an empty one.
std::string FolderAsNamed(const std::string& folder);
// `path` taken from `folder`: an absolute path as it is, a relative one
// joined to the folder.
std::string PathFrom(const std::string& folder, const std::string& path);
// "." and ".." segments and repeated "/" removed, lexically (links are not
// followed); a leading "/" stays, ".." at the root stays at the root; no
// trailing "/" except for the root itself. An empty path stays empty.
std::string NormalizePath(const std::string& path);
// The "/"-separated segments that are not empty.
std::vector<std::string> PathSegments(const std::string& path);
// Whether two elements of a path name one file or folder as the file system
// compares names: byte for byte on POSIX, regardless of case on Windows.
bool SameElement(const std::string& a, const std::string& b);
// `path` made absolute against the process's current folder and normalized.
std::string FullPathOf(const std::string& path);
// Each of `paths` made so, the current folder asked for once.
std::vector<std::string> FullPathsOf(const std::vector<std::string>& paths);

// The process's current folder without a trailing "/" ("." when unknown).
std::string CurrentFolder();
// Makes `folder` the process's current folder; throws FileError
// "Cannot change to folder "<folder>". <reason>".
void ChangeFolder(const std::string& folder);
// Makes `folder` and every folder above it that is missing; throws
// FileError "Cannot create folder "<folder>". <reason>".
void MakeFolders(const std::string& folder);
// The path as the file system resolves it (links followed, absolute);
// empty when it does not exist.
std::string ResolvePath(const std::string& path);
// The names in a folder, "." and ".." left out, in byte order; none when it
// cannot be read.
std::vector<std::string> ListFolder(const std::string& folder);
// The longest name, in bytes, that the file system holding `folder` takes
// for one element of a path: kUsualNameBytes when it does not say.
inline constexpr std::size_t kUsualNameBytes = 255;
std::size_t LongestNameBytes(const std::string& folder);

// What the file system says about a path, links followed.
struct PathFacts {
  bool isRegular = false;
  bool isFolder = false;
  bool ownerMayWrite = true;
  std::time_t modified = 0;
  std::uint64_t size = 0;
  // The POSIX mode word (file type and permission bits) where the system
  // keeps one; 0 where it does not.
  std::uint32_t posixMode = 0;
  // The file's own attribute bits where the system keeps them (read-only
  // 0x01, hidden 0x02, system 0x04, folder 0x10, archive 0x20, as an archive
  // stores them); 0 where it does not.
  std::uint32_t attributes = 0;
  // True where the system keeps such bits (even when none is set).
  bool keepsAttributes = false;
  // Which file it is: two paths with the same device and inode reach one.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
std::optional<PathFacts> FactsOf(const std::string& path);

// A moment in local time; nothing when it cannot be expressed.
std::optional<std::tm> LocalTimeOf(std::time_t when);

}  // namespace varnock
