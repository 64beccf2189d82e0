// Replacement of output files: the locked temporary file beside the
// target, and its commit over it.
#include "platform/Replacement.h"

#include <cstdint>
#include <cstdio>

#include "platform/FileLayer.h"
#include "platform/Path.h"
#include "platform/ReplacementSystem.h"

namespace varnock {
namespace {

// Longest file name (one path element) that the usual file systems take.
constexpr size_t kLongestName = 255;
constexpr const char* kSiblingMarker = ".vk-";
constexpr size_t kRandomLength = 6;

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

// A writer holds the lock of its temporary file from its creation to its
// commit; one whose lock can be taken was left by a writer that is gone
// (killed, or the machine stopped). Only regular files with one name are
// taken away, and only while that name still leads to the file locked.
void RemoveAbandonedSiblings(const std::string& folder, const std::string& prefix) {
  for (const std::string& name : ListFolder(folder)) {
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!IsRandomPart(name.substr(prefix.size()))) continue;
    const std::string path = JoinPath(folder, name);
    OsError error;
    const FileHandle handle = Files().OpenReadHere(path, error);
    if (!handle.IsOpen()) continue;
    HandleFacts held;
    if (Files().Inspect(handle, held, error) && held.isRegular && held.links == 1 &&
        Files().Lock(handle, false, error) && StillNamed(path, held))
      Files().Remove(path, error);
    Files().Close(handle, error);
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

void Replacement::Create(const std::string& path, const std::string& target, bool existed, std::uint32_t mode) {
  const std::string folder = FolderOf(target);
  const std::string prefix = SiblingPrefix(LastElement(target));
  RemoveAbandonedSiblings(folder, prefix);
  // A sweep by another writer between the creation and the lock is noticed
  // and the file made again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string made = JoinPath(folder, prefix + "XXXXXX");
    OsError error;
    const FileHandle handle = Files().CreateSibling(made, error);
    if (!handle.IsOpen()) throw CannotCreateError(path, error);
    // Errors while writing name the file the user asked for.
    File written = File::Adopt(handle, target);
    // The lock lives on a handle of its own, so that the written one can be
    // closed (and a late write error seen) before the commit while the file
    // stays claimed.
    const FileHandle lockHandle = Files().OpenReadHere(made, error);
    if (!lockHandle.IsOpen() && error.fault == Fault::kNotFound) continue;
    if (!lockHandle.IsOpen() || !Files().Lock(lockHandle, true, error)) {
      OsError ignored;
      if (lockHandle.IsOpen()) Files().Close(lockHandle, ignored);
      Files().Remove(made, ignored);
      throw CannotCreateError(path, error);
    }
    File held = File::Adopt(lockHandle, made);
    HandleFacts a;
    HandleFacts b;
    if (Files().Inspect(handle, a, error) && Files().Inspect(lockHandle, b, error) && a.identity == b.identity &&
        a.links > 0 && StillNamed(made, a)) {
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
  throw CannotCreateError(path, OsErrorFor(Fault::kLocked));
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
  OsError ignored;
  Files().SetMode(lock_.Handle(), mode_, ignored);
}

void Replacement::Commit() {
  if (siblingPath_.empty()) throw CannotCreateError(shownName_, OsErrorFor(Fault::kNotFound));
  GiveMode();
  OsError error;
  if (!Files().Commit(siblingPath_, target_, error)) {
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
  OsError error;
  if (!Files().CommitIfAbsent(siblingPath_, target_, error)) {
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
  OsError ignored;
  if (!siblingPath_.empty()) Files().Remove(siblingPath_, ignored);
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
  OsError error;
  const FileHandle handle = Files().OpenRewrite(path, error);
  if (!handle.IsOpen()) throw CannotCreateError(path, error);
  File file = File::Adopt(handle, path);
  if (!Files().Reserve(handle, bytes.size(), error)) throw CannotCreateError(path, error);
  file.WriteAll(bytes);
  file.Truncate(bytes.size());
  file.Sync();
  file.Close();
}

}  // namespace

void CheckWritableAtomically(const std::string& path) {
  const OutputFacts facts = InspectOutput(path);
  Replacement probe;
  try {
    probe.Create(path, facts.target, facts.existed, facts.mode);
  } catch (const FileError& e) {
    // WriteFileAtomically's way round such a folder: the file itself.
    if (!FolderRefusesNewFiles(e.Error()) || !facts.existed) throw;
    OsError error;
    const FileHandle handle = Files().OpenRewrite(facts.target, error);
    if (!handle.IsOpen()) throw CannotCreateError(path, error);
    Files().Close(handle, error);
  }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& failureText) {
  const std::string ownRefusal = "Cannot create file \"" + path + "\".";
  try {
    const OutputFacts facts = InspectOutput(path);
    Replacement replacement;
    try {
      replacement.Create(path, facts.target, facts.existed, facts.mode);
    } catch (const FileError& e) {
      // A folder that takes no new files may still let the file itself be
      // rewritten; that is the one case where the write is not atomic.
      if (FolderRefusesNewFiles(e.Error()) && facts.existed) {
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
    if (!failureText.empty()) throw FileError(failureText, e.Error());
    // A refusal already names the file the caller asked for and says why.
    if (std::string_view(e.what()).substr(0, ownRefusal.size()) == ownRefusal) throw;
    // Whatever other step failed (a full disk, the rename), the file the
    // caller asked for could not be created: name that one.
    throw CannotCreateError(path, e.Error());
  }
}

}  // namespace varnock
