// Replacing an output file whole: the new content is written beside the old
// file under a name of one recognisable form, locked while it is written,
// and takes the old file's name only when it is committed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace varnock {

// Throws the FileError that opening `path` for replacing would throw, and
// creates nothing: "Cannot create file "<path>". <reason>" for a name too
// long for the file system, for a folder, for anything that is not a
// regular file once links are followed (a device, a pipe, a socket: "Not a
// regular file."), for a file that has no write permission by its mode bits
// or for us ("Permission denied", also for root), and for a symbolic link in
// a folder that is sticky and writable by everyone when the link belongs
// neither to us nor to the folder's owner; on Windows also for a file
// another program holds open without letting it be deleted (the rename
// onto it would fail). Other links are followed: the file they lead to is
// the one replaced.
void CheckReplaceable(const std::string& path);

// Throws the FileError that WriteFileAtomically(path, ...) would throw
// before writing its first byte, and writes nothing: the refusal of
// CheckReplaceable, or "Cannot create file "<path>". <reason>" when the
// folder takes no new file and the file is not there, or is there but
// cannot be opened for rewriting in place. The temporary file is made and
// removed to learn what the folder takes. The folder must exist.
void CheckWritableAtomically(const std::string& path);

// Writes `bytes` as the whole new content of `path`, never half: a
// Replacement is written, flushed and committed, and the old file stays
// intact on any failure. Falls back to rewriting in place only where the
// folder refuses new files. Throws FileError with `failureText`, or with the
// refusal of CheckReplaceable or "Cannot create file "<path>". <reason>"
// when it is empty, and leaves no temporary file behind.
void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& failureText = {});

// The new content of one output file while it is written.
class Replacement {
 public:
  // Opens `path` for replacing: the checks of CheckReplaceable, then
  // removes what earlier writers of the same name left beside it (temporary
  // files whose lock nobody holds any more: their writer is gone), then
  // creates this writer's own temporary file (mode 0600) and locks it until
  // it is committed or discarded. Its name is "<folder>/.<name>.vk-XXXXXX",
  // or a shortened form with a digest of the name where that would not fit
  // in 255 bytes. Throws as CheckReplaceable does, and "Cannot create file
  // "<path>". <reason>" when the folder takes no new file.
  static Replacement Open(const std::string& path);

  Replacement() = default;
  // Discards what was not committed.
  ~Replacement();
  Replacement(Replacement&& other) noexcept;
  Replacement& operator=(Replacement&& other) noexcept;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Open for reading and writing; errors name the target, not the sibling.
  File& Output() { return output_; }
  bool IsOpen() const { return !siblingPath_.empty(); }
  const std::string& SiblingPath() const { return siblingPath_; }
  // The file that will be replaced, links resolved.
  const std::string& Target() const { return target_; }
  bool TargetExisted() const { return targetExisted_; }

  // Gives the new file the permission bits of the one it replaces (0777 of
  // them: never set-user-ID, set-group-ID or sticky), or 0666 less the umask
  // for a new one, and renames it onto the target. The output should be
  // closed first, so that a late write error is seen. Throws "Cannot create
  // file "<target>". <reason>"; the temporary file is removed on failure.
  void Commit();
  // As Commit, but only while no file has the target's name: a file that
  // appeared there meanwhile (another writer finished first) is left alone
  // and this one is discarded. True when the new file took the name.
  bool CommitIfAbsent();
  // Removes this writer's own temporary file and nothing else.
  void Discard() noexcept;

 private:
  friend void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& failureText);
  friend void CheckWritableAtomically(const std::string& path);
  // Makes and locks the temporary file for a target already checked.
  void Create(const std::string& path, const std::string& target, bool existed, std::uint32_t mode);
  void GiveMode() noexcept;

  File output_;
  File lock_;
  std::string siblingPath_;
  std::string target_;
  std::string shownName_;
  bool targetExisted_ = false;
  std::uint32_t mode_ = 0;
};

// The name of the temporary file beside a target named `name`, without its
// last six random characters: ".<name>.vk-", or, when that would make a
// name longer than 255 bytes, the name's start, "~", eight hexadecimal
// digits of a digest of the whole name, ".vk-".
std::string SiblingPrefix(const std::string& name);

}  // namespace varnock
