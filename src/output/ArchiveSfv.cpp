// The SFV beside an archive, settled around the moment the archive takes
// its name.
#include "output/ArchiveSfv.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/SfvFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "zip/FileCrc.h"

namespace varnock {
namespace {

// An SFV of a few lines; anything larger is no SFV this program wrote for
// one archive, and is never read whole into memory for this.
constexpr std::uint64_t kSfvReadLimit = 1u << 20;

// The text of a failure to write `path`, naming that file.
std::string CannotWrite(const std::string& path, const FileError& error) {
  const std::string own = "Cannot create file \"" + EscapeControlCharacters(path) + "\".";
  if (std::string_view(error.what()).substr(0, own.size()) == own) return error.what();
  return CannotCreateError(path, error.Error()).what();
}

}  // namespace

ArchiveSfv::ArchiveSfv(const std::string& archive, bool wanted, std::string shownName)
    : archive_(archive), path_(SfvPathFor(archive)), wanted_(wanted), shown_(std::move(shownName)) {}

void ArchiveSfv::BeforeNaming(const std::string& finished, bool complete) {
  if (wanted_ && !complete) incomplete_ = true;
  if (wanted_ && complete) {
    try {
      // The bytes a reader will check are the ones that take the name; read
      // back from the disk, whatever the writer believed it wrote.
      const std::uint32_t crc = FileCrc32(finished);
      next_ = Replacement::Open(path_);
      File& file = next_.Output();
      file.WriteAll(SfvText(LastElement(archive_), crc, LocalNow()));
      file.Sync();
      file.Close();
    } catch (const FileError& e) {
      next_.Discard();
      error_ = CannotWrite(path_, e);
    } catch (const std::exception& e) {
      next_.Discard();
      error_ = e.what();
    }
  }
  SettleOld();
}

void ArchiveSfv::SettleOld() {
  if (!RegularFileExists(path_)) return;
  std::optional<std::string> bytes;
  try {
    bytes = ReadWholeFile(path_, kSfvReadLimit);
  } catch (const std::exception& e) {
    // Unread, it cannot be told whether it lists this archive, nor written
    // back; only a new SFV may replace it.
    if (!next_.IsOpen()) {
      old_ = Old::kUnreadable;
      oldProblem_ = e.what();
      return;
    }
  }
  const std::string name = LastElement(archive_);
  const std::vector<std::string> listed = bytes ? SfvListedNames(*bytes) : std::vector<std::string>();
  const auto isArchive = [&](const std::string& listedName) { return EqualsNoCase(listedName, name); };
  // A new SFV replaces the old one whatever it listed: the question that
  // replaced the archive named it too.
  if (!next_.IsOpen()) {
    if (std::none_of(listed.begin(), listed.end(), isArchive)) return;
    if (!std::all_of(listed.begin(), listed.end(), isArchive)) {
      old_ = Old::kListsOthers;
      return;
    }
  }
  oldBytes_ = std::move(bytes);
  old_ = RemoveFile(path_) ? Old::kRemoved : Old::kNotRemoved;
}

void ArchiveSfv::AfterClose(TCloseResult closed) {
  if (closed == crWritten || closed == crPartial) {
    if (!next_.IsOpen()) return;
    try {
      next_.Commit();
      written_ = true;
      // Replaced, not lost: nothing to say of the old one.
      old_ = Old::kNone;
    } catch (const FileError& e) {
      error_ = CannotWrite(path_, e);
    }
    return;
  }
  // The archive that was there stays, and so does what described it.
  next_.Discard();
  if (old_ == Old::kRemoved && oldBytes_) {
    try {
      WriteFileAtomically(path_, *oldBytes_);
    } catch (const FileError&) {
      // Nothing better can be done for it; the archive it listed is intact.
    }
  }
  old_ = Old::kNone;
  incomplete_ = false;
  error_.clear();
}

std::string ArchiveSfv::Note() const {
  std::string lead;
  if (!error_.empty())
    lead = error_;
  else if (incomplete_)
    lead = EscapeControlCharacters(shown_) + " was not written: not every file was packed and tested.";
  const std::string subject = lead.empty() ? EscapeControlCharacters(shown_) : "The one that was there";
  const std::string archiveName = EscapeControlCharacters(LastElement(archive_));
  std::string old;
  switch (old_) {
    case Old::kNone: break;
    case Old::kRemoved: old = subject + " described the archive replaced and was removed."; break;
    case Old::kNotRemoved:
      old = subject + " described the archive replaced and could not be removed; it no longer matches " + archiveName +
            ".";
      break;
    case Old::kListsOthers:
      old = subject + " lists other files too and was left as it was; its line for " + archiveName +
            " no longer matches.";
      break;
    case Old::kUnreadable:
      old = subject + " could not be read and was left as it was; it may no longer match " + archiveName + ". " +
            oldProblem_;
      break;
  }
  if (lead.empty()) return old;
  return old.empty() ? lead : lead + " " + old;
}

}  // namespace varnock
