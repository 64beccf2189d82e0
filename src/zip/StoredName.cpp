// Stored names and the base folder they are made relative to.
#include "zip/StoredName.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "zip/Records.h"

namespace varnock {
namespace {

// Readers that come from DOS take "\" for a separator, and a reader that
// joins names to its folder without a check follows "/" at the front and
// ".." anywhere: so "\" counts as "/", and what is left of a name is only
// its ordinary segments. The other bytes of a segment are never touched.
std::string InsideName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  std::string inside;
  for (const std::string& part : PathSegments(name)) {
    if (part == "." || part == "..") continue;
    if (!inside.empty()) inside += '/';
    inside += part;
  }
  return inside;
}

bool StartsWithDrive(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// A Windows extractor takes "C:" at the front of a name for a drive and
// leaves its folder for it; elsewhere ":" is an ordinary byte of a POSIX name.
std::string WithoutDrive(std::string name) {
  while (StartsWithDrive(name)) name = InsideName(name.substr(2));
  return name;
}

// `full` (normalized) relative to `baseFolder` when it is the base or lies
// below it; nothing otherwise. Elements compare as the file system
// compares names.
std::optional<std::string> RelativeInside(const std::string& full, const std::string& baseFolder) {
  if (full.empty() || baseFolder.empty() || IsAbsolutePath(full) != IsAbsolutePath(baseFolder)) return std::nullopt;
  // A relative base that comes to "." ("sub/..") is where relative paths
  // start: it holds each of them.
  const std::string base = NormalizePath(baseFolder);
  const std::vector<std::string> from = base == "." ? std::vector<std::string>{} : PathSegments(base);
  const std::vector<std::string> to = PathSegments(full);
  if (to.size() < from.size()) return std::nullopt;
  for (size_t i = 0; i < from.size(); ++i)
    if (!SameElement(from[i], to[i])) return std::nullopt;
  std::string relative;
  for (size_t i = from.size(); i < to.size(); ++i) relative += (relative.empty() ? "" : "/") + to[i];
  return relative;
}

}  // namespace

std::string ResolveBaseFolder(const std::string& baseDir) {
  if (baseDir.empty()) return CurrentFolder();
  if (FolderExists(baseDir))
    if (std::string resolved = ResolvePath(baseDir); !resolved.empty()) return resolved;
  return baseDir;
}

std::string StoredName(const std::string& path, const std::string& base, TStorePath mode) {
  return StoredNameUnder(path, ResolveBaseFolder(base), mode);
}

std::string StoredNameUnder(const std::string& path, const std::string& baseFolder, TStorePath mode) {
  std::string full = NormalizePath(PathFrom(baseFolder, path));
  if (full == ".") full.clear();

  std::string name;
  if (mode == spRelativePath) {
    // Only the release's own tree is named: a file elsewhere goes in under
    // its bare name rather than under the folders of whoever packed it.
    std::optional<std::string> relative = RelativeInside(full, baseFolder);
    if (!relative && !full.empty()) {
      // The file's folder may be the base reached through a link.
      if (const std::string folder = ResolvePath(FolderOf(full)); !folder.empty())
        relative = RelativeInside(JoinPath(folder, LastElement(full)), baseFolder);
    }
    name = relative ? *relative : LastElement(full);
  } else {
    name = mode == spNoPath ? LastElement(full) : full;
  }
  return WithoutDrive(InsideName(std::move(name)));
}

std::string Utf8NameOf(const std::string& storedName, const std::string& utf8Name) {
  // A raw byte in a file name has no UTF-8 form of its own; the CP866 name
  // (where it became "_") decoded back is the name every reader can show.
  std::string name = IsUtf8(utf8Name) ? utf8Name : CodePageToUtf8(CodePage::Cp866, storedName);
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return name;
  return {};
}

std::string EncodeStoredName(const std::string& utf8Name, TNameEncoding encoding) {
  return encoding == neUtf8 ? WellFormedUtf8(utf8Name, '_') : Utf8ToCodePage(CodePage::Cp866, utf8Name, '_');
}

std::string ShownName(const std::string& storedName, std::uint16_t flags) {
  return (flags & kFlagUtf8Name) != 0 ? storedName : CodePageToUtf8(CodePage::Cp866, storedName);
}

}  // namespace varnock
