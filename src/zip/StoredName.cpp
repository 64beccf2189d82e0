// Stored names and the base folder they are made relative to.
#include "zip/StoredName.h"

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
  if (mode == spNoPath) {
    name = LastElement(full);
  } else if (mode == spRelativePath) {
    const std::vector<std::string> from = PathSegments(NormalizePath(baseFolder));
    const std::vector<std::string> to = PathSegments(full);
    const bool sameRoot = !full.empty() && !baseFolder.empty() && IsAbsolutePath(full) == IsAbsolutePath(baseFolder);
    size_t shared = 0;
    while (sameRoot && shared < from.size() && shared < to.size() && from[shared] == to[shared]) ++shared;
    std::string relative;
    if (sameRoot) {
      for (size_t i = shared; i < from.size(); ++i) relative += "../";
      for (size_t i = shared; i < to.size(); ++i) relative += to[i] + (i + 1 < to.size() ? "/" : "");
    }
    // A relative form climbing out of the base (or only looking like it,
    // as "my..app.nfo" does) would point outside the archive's tree.
    name = (!sameRoot || relative.find("..") != std::string::npos) ? full : relative;
  } else {
    name = full;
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
