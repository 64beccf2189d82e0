// Stored names and the path arithmetic behind them, POSIX form.
#include "zip/StoredName.h"

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ExeFolder.h"
#include "platform/File.h"

namespace varnock {
namespace {

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Readers that come from DOS take "\" for a separator, and a reader that
// joins names to its folder without a check follows "/" at the front and
// ".." anywhere: so "\" counts as "/", and what is left of a name is only
// its ordinary segments. The other bytes of a segment are never touched.
std::string InsideName(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  std::string inside;
  for (const std::string& part : Segments(name)) {
    if (part == "." || part == "..") continue;
    if (!inside.empty()) inside += '/';
    inside += part;
  }
  return inside;
}

}  // namespace

std::string NormalizePath(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path[0] == '/';
  std::vector<std::string> kept;
  for (const std::string& part : Segments(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        continue;
      }
      if (absolute) continue;
    }
    kept.push_back(part);
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  return out.empty() ? "." : out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string FullPathOf(const std::string& path) {
  if (!path.empty() && path[0] == '/') return NormalizePath(path);
  return NormalizePath(JoinPath(CurrentFolder(), path));
}

std::string ResolveBaseFolder(const std::string& baseDir) {
  if (baseDir.empty()) return CurrentFolder();
  if (FolderExists(baseDir)) {
    char resolved[PATH_MAX];
    if (::realpath(baseDir.c_str(), resolved) != nullptr) return resolved;
  }
  return baseDir;
}

std::string StoredName(const std::string& path, const std::string& base, TStorePath mode) {
  const std::string baseFolder = ResolveBaseFolder(base);
  std::string full = NormalizePath(!path.empty() && path[0] == '/' ? path : JoinPath(baseFolder, path));
  if (full == ".") full.clear();

  std::string name;
  if (mode == spNoPath) {
    const auto slash = full.rfind('/');
    name = slash == std::string::npos ? full : full.substr(slash + 1);
  } else if (mode == spRelativePath) {
    const std::vector<std::string> from = Segments(NormalizePath(baseFolder));
    const std::vector<std::string> to = Segments(full);
    const bool sameRoot = !full.empty() && !baseFolder.empty() && (full[0] == '/') == (baseFolder[0] == '/');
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
  return InsideName(std::move(name));
}

std::string Utf8NameOf(const std::string& storedName, const std::string& utf8Name) {
  // A raw byte in a file name has no UTF-8 form of its own; the CP866 name
  // (where it became "_") decoded back is the name every reader can show.
  std::string name = IsUtf8(utf8Name) ? utf8Name : CodePageToUtf8(CodePage::Cp866, storedName);
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return name;
  return {};
}

}  // namespace varnock
