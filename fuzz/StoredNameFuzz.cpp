// Names on the way into the archive: any path against any base folder in
// every store mode must give a name that stays inside the folder it is
// extracted to, also as the archive writes it (CP866 or UTF-8); the path arithmetic
// under it must keep its form; the name, taken as a mask, must match itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/Text.h"
#include "zip/ArchiverError.h"
#include "zip/FileMask.h"
#include "zip/StoredName.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

// Split on "/" with empty segments kept, so "//" and a "/" at either end
// show as empty segments.
std::vector<std::string_view> AllSegments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

void CheckInside(const std::string& name, size_t bound) {
  FUZZ_CHECK(name.size() <= bound, "a stored name longer than what it was made of");
  FUZZ_CHECK(name.find('\\') == std::string::npos, "a stored name holds a backslash");
  if (name.empty()) return;
  for (std::string_view part : AllSegments(name)) {
    FUZZ_CHECK(!part.empty(), "a stored name with an empty segment (absolute, \"//\" or a trailing \"/\")");
    FUZZ_CHECK(part != ".", "a stored name with a \".\" segment");
    FUZZ_CHECK(part != "..", "a stored name with a \"..\" segment");
  }
}

// Forward-only relative paths: what a user names inside the base folder.
bool PlainRelative(const std::string& path) {
  if (path.empty() || path.find('\\') != std::string::npos) return false;
  for (std::string_view part : AllSegments(path))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

// The drive rule told again from outside: "C:" at the front of a name is
// dropped as often as one is there, and with it whatever the rest then
// starts with that names no file ("/", ".", "..").
std::string WithoutDrives(std::string name) {
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  while (name.size() >= 2 && name[1] == ':' && isLetter(name[0])) {
    std::string rest;
    for (std::string_view part : AllSegments(std::string_view(name).substr(2)))
      if (!part.empty() && part != "." && part != "..") (rest += rest.empty() ? "" : "/") += part;
    name = rest;
  }
  return name;
}

void CheckNormalized(const std::string& path) {
  const std::string normal = NormalizePath(path);
  if (path.empty()) {
    FUZZ_CHECK(normal.empty(), "an empty path normalized to something");
    return;
  }
  FUZZ_CHECK(!normal.empty(), "a path normalized to nothing");
  FUZZ_CHECK(normal.size() <= path.size(), "a normalized path grew");
  FUZZ_CHECK((normal[0] == '/') == (path[0] == '/'), "normalizing changed whether the path is absolute");
  FUZZ_CHECK(NormalizePath(normal) == normal, "normalizing twice changes the path");
  if (normal == "/" || normal == ".") return;
  const std::string_view body = std::string_view(normal).substr(normal[0] == '/' ? 1 : 0);
  bool climbing = normal[0] != '/';  // ".." may only lead a relative path
  for (std::string_view part : AllSegments(body)) {
    FUZZ_CHECK(!part.empty(), "a normalized path with an empty segment");
    FUZZ_CHECK(part != ".", "a normalized path with a \".\" segment");
    if (part != "..") climbing = false;
    FUZZ_CHECK(part != ".." || climbing, "a \"..\" left after a folder or at the root");
  }
}

void CheckMasks(const std::string& name, const std::string& mask) {
  FUZZ_CHECK(MatchesMask(name, name, false), "a name does not match itself as a mask");
  FUZZ_CHECK(MatchesMask(AsciiLower(name), name, false), "a mask match depends on the case of A..Z");
  FUZZ_CHECK(MatchesMask(name, "*", true), "\"*\" does not match a name");
  FUZZ_CHECK(HasWildcards(mask) == (mask.find_first_of("*?") != std::string::npos), "wildcards seen wrong");
  try {
    const bool matches = MatchesMask(name, mask, true);
    if (mask.find_first_of("*?[") == std::string::npos)
      FUZZ_CHECK(matches == EqualsNoCase(name, mask), "a mask without wildcards is not the name itself");
  } catch (const EInvalidMask&) {
    FUZZ_CHECK(mask.find('[') != std::string::npos, "a mask without a set taken as invalid");
  }
  if (mask.find_first_of("*?") == std::string::npos)
    FUZZ_CHECK(MatchesMask(name, mask, false) == EqualsNoCase(name, mask), "a literal mask is not the name itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const auto mode = static_cast<TStorePath>(in.Byte() % 3);
  const std::string path = in.Text();
  const std::string base = in.Text();
  const std::string mask = in.Rest();

  CheckNormalized(path);
  CheckNormalized(base);
  const std::string full = FullPathOf(path);
  FUZZ_CHECK(IsAbsolutePath(full) && NormalizePath(full) == full, "a full path that is not absolute and normalized");

  // An existing base folder comes back as the file system names it, and an
  // empty one is the current folder: that text is input too.
  const std::string resolved = ResolveBaseFolder(base);
  const size_t bound = path.size() + resolved.size() + 1;
  const std::string name = StoredName(path, base, mode);
  CheckInside(name, bound);
  // What the archive writes: characters CP866 lacks, or bytes that are no
  // part of UTF-8, become "_", which must not make a separator or a dot
  // segment out of anything.
  CheckInside(EncodeStoredName(name, neCp866), bound);
  const std::string utf8 = EncodeStoredName(name, neUtf8);
  CheckInside(utf8, bound);
  FUZZ_CHECK(IsUtf8(utf8), "a UTF-8 stored name that is not UTF-8");
  FUZZ_CHECK(utf8.size() == name.size(), "a UTF-8 stored name of another length than the name");
  FUZZ_CHECK(!IsUtf8(name) || utf8 == name, "a name in UTF-8 changed on its way into the archive");

  // Safe names keep their form: a plain relative path is stored as given,
  // or its last element, or at the end of the full path; a drive at the
  // front of what is stored is the one thing that goes.
  if (PlainRelative(path)) {
    const std::string last(std::string_view(path).substr(path.rfind('/') + 1));
    if (mode == spNoPath) FUZZ_CHECK(name == WithoutDrives(last), "the last element was not kept as it is");
    if (mode == spRelativePath && path.find("..") == std::string::npos)
      FUZZ_CHECK(name == WithoutDrives(path), "a name inside the base folder was not kept as it is");
    if (mode == spFullPath)
      FUZZ_CHECK(name == WithoutDrives(path) ||
                     (name.size() > path.size() && name.compare(name.size() - path.size(), path.size(), path) == 0 &&
                      name[name.size() - path.size() - 1] == '/'),
                 "the full path does not end with the name");
  }

  CheckMasks(name, mask);
  return 0;
}
