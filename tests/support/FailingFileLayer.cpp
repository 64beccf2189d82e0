// The failing file layer: every fault it knows, each off until a test sets it.
#include "support/FailingFileLayer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/Path.h"
#include "support/TempDir.h"

namespace varnock::test {
namespace {

// An archive is written as "<folder>/.<name>.vk-XXXXXX" beside
// "<folder>/<name>"; faults aimed at the archive's name hit the file that
// becomes it.
std::string TargetOfSibling(const std::string& path) {
  // Only a name of the form "." + target + ".vk-" + six characters, so at least 12 long, is
  // mapped; others come back unchanged. Example: "/d/.notes.vk-Ab12Cd" has a 16-character name
  // whose ".vk-" starts 10 from the end, and substr(1, 5) gives "notes", so "/d/notes".
  const std::string name = LastElement(path);
  const std::string folder = path.substr(0, path.size() - name.size());
  if (name.size() < 12 || name[0] != '.' || name.compare(name.size() - 10, 4, ".vk-") != 0) return path;
  return folder + name.substr(1, name.size() - 11);
}

// Another writer at work on `path` while it is being read.
void ChangeBehindReader(const std::string& path, const std::string& append) {
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (!append.empty()) {
    std::ofstream(file, std::ios::binary | std::ios::app) << append;
    return;
  }
  // Errors are ignored: if the time cannot be read, the file is left as it was.
  std::error_code ignored;
  const auto written = std::filesystem::last_write_time(file, ignored);
  if (!ignored) std::filesystem::last_write_time(file, written + std::chrono::seconds(1), ignored);
}

// Two texts of one path: the program may write a separator or a folder
// step another way than the test that names the file (on Windows '/' and
// '\\' are both separators, and the long form "\\\\?\\" leads to the same file).
bool SamePath(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // Equal texts match at once; otherwise an empty text matches nothing, so an unset fault path
  // leaves every named file alone.
  if (a.empty() || b.empty()) return false;
  const auto normal = [](std::string text) {
    // The long-form prefix is dropped first; lexically_normal then folds "." and ".." steps and
    // turns each separator into the platform's preferred one.
    if (text.rfind("\\\\?\\", 0) == 0) text.erase(0, 4);
    return Utf8Path(text).lexically_normal();
  };
  return normal(a) == normal(b);
}

// Files opened before the layer was installed are known by the name the
// system gives them.
std::string PathOfHandle(FileHandle file) {
  const std::string name = CurrentNameOf(file);
  // An unknown name stays empty; a temporary sibling's name becomes its target's, so faults aimed
  // at the archive reach it.
  return name.empty() ? name : TargetOfSibling(name);
}

FileHandle Refused(OsError& error, Fault fault) {
  error = OsErrorFor(fault);
  return FileHandle{};
}

}  // namespace

// Only a handle that opened is recorded, with its read count at zero, so a handle value reused
// after Close starts fresh.
FileHandle FailingFileLayer::Opened(const std::string& path, FileHandle handle) {
  if (handle.IsOpen()) {
    paths_[handle] = path;
    readSoFar_[handle] = 0;
  }
  return handle;
}

// An openFailures of 0 never refuses. A positive count refuses that many opens, counting down. -1
// is never decremented and so refuses every open. Example: 2 fails the first two opens and lets
// the third reach the system.
bool FailingFileLayer::RefuseOpen(const std::string& path, OsError& error) {
  if (!SamePath(path, openFailPath) || openFailures == 0) return false;
  if (openFailures > 0) --openFailures;
  error = OsErrorFor(openFault);
  return true;
}

FileHandle FailingFileLayer::OpenRead(const std::string& path, OsError& error) {
  if (RefuseOpen(path, error)) return FileHandle{};
  return Opened(path, FileLayer::OpenRead(path, error));
}

FileHandle FailingFileLayer::OpenReadHere(const std::string& path, OsError& error) {
  if (RefuseOpen(path, error)) return FileHandle{};
  return Opened(path, FileLayer::OpenReadHere(path, error));
}

FileHandle FailingFileLayer::OpenRewrite(const std::string& path, OsError& error) {
  if (RefuseOpen(path, error)) return FileHandle{};
  return Opened(path, FileLayer::OpenRewrite(path, error));
}

FileHandle FailingFileLayer::Create(const std::string& path, std::uint32_t mode, OsError& error) {
  // Create reports access denied, while CreateSibling and CreateTemp report no space for the same
  // flag.
  if (failCreate) return Refused(error, Fault::kAccessDenied);
  return Opened(path, FileLayer::Create(path, mode, error));
}

FileHandle FailingFileLayer::CreateSibling(std::string& pathTemplate, OsError& error) {
  // A template named as an archive's sibling escapes failTemp, and its handle is recorded under
  // the target's name, taken from the template as the call left it. Any other template is tagged
  // "temp:", the prefix failTempWrites looks for.
  const bool sibling = TargetOfSibling(pathTemplate) != pathTemplate;
  if (failTemp && !sibling) return Refused(error, Fault::kAccessDenied);
  if (failCreate) return Refused(error, Fault::kNoSpace);
  const FileHandle handle = FileLayer::CreateSibling(pathTemplate, error);
  return Opened(sibling ? TargetOfSibling(pathTemplate) : "temp:" + pathTemplate, handle);
}

FileHandle FailingFileLayer::CreateTemp(const std::string& folder, const std::string& prefix, std::string& made,
                                        OsError& error) {
  // failTemp is checked before failCreate, so with both set the error is access denied.
  if (failTemp) return Refused(error, Fault::kAccessDenied);
  if (failCreate) return Refused(error, Fault::kNoSpace);
  const FileHandle handle = FileLayer::CreateTemp(folder, prefix, made, error);
  return Opened("temp:" + made, handle);
}

std::int64_t FailingFileLayer::Read(FileHandle file, void* buffer, std::size_t count, OsError& error) {
  const auto it = paths_.find(file);
  // The order sets precedence: a failing path errors on every read, and a short-read path returns
  // before the garbling and changing steps run.
  if (it != paths_.end() && !readFailPath.empty() && SamePath(it->second, readFailPath)) {
    error = OsErrorFor(Fault::kIo);
    return -1;
  }
  if (it != paths_.end() && SamePath(it->second, shortReadPath)) {
    // Example: with shortReadAfter 100, reads of 64 bytes return 64, then 36, then 0 on every
    // later read.
    std::uint64_t& done = readSoFar_[file];
    if (done >= shortReadAfter) return 0;
    count = static_cast<size_t>(std::min<std::uint64_t>(count, shortReadAfter - done));
    const std::int64_t n = FileLayer::Read(file, buffer, count, error);
    if (n > 0) done += static_cast<std::uint64_t>(n);
    return n;
  }
  const std::int64_t n = FileLayer::Read(file, buffer, count, error);
  if (n > 0 && it != paths_.end() && !garbleReadPath.empty() && SamePath(it->second, garbleReadPath)) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    for (std::int64_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(~bytes[i]);
  }
  if (n > 0 && it != paths_.end() && !changePath.empty() && SamePath(it->second, changePath) && changes != 0) {
    // This shares readSoFar_ with the short-read count. Example: with changeAfter 0, the first
    // read that returns bytes passes it, so the file changes at the end of that read. With changes
    // -1 it changes again at every read after.
    std::uint64_t& done = readSoFar_[file];
    done += static_cast<std::uint64_t>(n);
    if (done > changeAfter) {
      if (changes > 0) --changes;
      ChangeBehindReader(changePath, changeAppend);
    }
  }
  return n;
}

std::int64_t FailingFileLayer::Write(FileHandle file, const void* buffer, std::size_t count, OsError& error) {
  if (paths_.find(file) == paths_.end()) paths_[file] = PathOfHandle(file);
  const auto it = paths_.find(file);
  const std::string path = it == paths_.end() ? std::string() : it->second;
  if (failTempWrites && path.rfind("temp:", 0) == 0) {
    error = OsErrorFor(Fault::kNoSpace);
    return -1;
  }
  if (!path.empty() && SamePath(path, fullDiskPath)) {
    const std::int64_t position = FileLayer::Seek(file, 0, SeekFrom::kCurrent, error);
    if (position < 0) return -1;
    // The write is clipped to end at diskCapacity. With a capacity of 1000, a 300-byte write at
    // 900 writes 100, and a write starting at 1000 or beyond fails. The checks below see the
    // clipped count.
    if (static_cast<std::uint64_t>(position) + count > diskCapacity) {
      if (static_cast<std::uint64_t>(position) >= diskCapacity) {
        error = OsErrorFor(Fault::kNoSpace);
        return -1;
      }
      count = static_cast<size_t>(diskCapacity - static_cast<std::uint64_t>(position));
    }
  }
  // writtenSoFar_ is one counter across every handle of this path. The write that would pass
  // failOnceAfter fails with nothing written, and setting the limit to UINT64_MAX lets every later
  // write through. Example: with a limit of 100, writes of 60 and 60 make the second one fail.
  if (!path.empty() && SamePath(path, failOncePath) && failOnceAfter != UINT64_MAX) {
    if (writtenSoFar_ + count > failOnceAfter) {
      failOnceAfter = UINT64_MAX;
      error = OsErrorFor(Fault::kNoSpace);
      return -1;
    }
    writtenSoFar_ += count;
  }
  // writeBudget is shared by all files and drawn down by the bytes actually written, so one write
  // may come back short before the next one fails.
  if (writeBudget < 0) return FileLayer::Write(file, buffer, count, error);
  if (writeBudget == 0) {
    error = OsErrorFor(Fault::kNoSpace);
    return -1;
  }
  const size_t allowed = count < static_cast<size_t>(writeBudget) ? count : static_cast<size_t>(writeBudget);
  const std::int64_t n = FileLayer::Write(file, buffer, allowed, error);
  if (n > 0) writeBudget -= n;
  return n;
}

std::int64_t FailingFileLayer::Seek(FileHandle file, std::int64_t offset, SeekFrom from, OsError& error) {
  if (paths_.find(file) == paths_.end()) paths_[file] = PathOfHandle(file);
  const auto it = paths_.find(file);
  // Only an absolute seek to exactly seekSkipAt is moved, and zeroing seekSkipBy makes it happen
  // once. With seekSkipAt 100, that seek lands at 100 + seekSkipBy.
  if (from == SeekFrom::kStart && seekSkipBy != 0 && it != paths_.end() && SamePath(it->second, seekSkipPath) &&
      offset >= 0 && static_cast<std::uint64_t>(offset) == seekSkipAt) {
    offset += static_cast<std::int64_t>(seekSkipBy);
    seekSkipBy = 0;
  }
  return FileLayer::Seek(file, offset, from, error);
}

bool FailingFileLayer::Flush(FileHandle file, OsError& error) {
  ++syncs;
  if (failSync) {
    error = OsErrorFor(Fault::kIo);
    return false;
  }
  return FileLayer::Flush(file, error);
}

bool FailingFileLayer::Close(FileHandle file, OsError& error) {
  // Forgetting the handle keeps a value the system reuses from being taken for the old file.
  paths_.erase(file);
  readSoFar_.erase(file);
  return FileLayer::Close(file, error);
}

bool FailingFileLayer::Commit(const std::string& from, const std::string& to, OsError& error) {
  // A commit refused by failRename has already spent one commit of renameBudget, while
  // CommitIfAbsent checks both before it counts.
  if (renameBudget == 0) {
    error = OsErrorFor(Fault::kNoSpace);
    return false;
  }
  if (renameBudget > 0) --renameBudget;
  if (failRename) {
    error = OsErrorFor(Fault::kUnsupported);
    return false;
  }
  return FileLayer::Commit(from, to, error);
}

bool FailingFileLayer::CommitIfAbsent(const std::string& from, const std::string& to, OsError& error) {
  if (renameBudget == 0 || failRename) {
    error = OsErrorFor(renameBudget == 0 ? Fault::kNoSpace : Fault::kUnsupported);
    return false;
  }
  if (renameBudget > 0) --renameBudget;
  return FileLayer::CommitIfAbsent(from, to, error);
}

}  // namespace varnock::test
