// The SFV beside an archive kept in step with it while packing gives the
// archive its name: a reader never finds an SFV beside an archive it does
// not describe, not even for the moment between two renames.
#pragma once

#include <optional>
#include <string>

#include "platform/Replacement.h"
#include "zip/BaseArchiver.h"

namespace varnock {

class ArchiveSfv {
 public:
  // The SFV (SfvPathFor) of `archive`; `wanted` when packing is to write
  // one; `shownName` is how messages name it.
  ArchiveSfv(const std::string& archive, bool wanted, std::string shownName);

  // Called between the finished temporary archive `finished` and its name
  // (the archiver's BeforeNaming); `complete` when every file was packed
  // and every entry tested. Wanted and complete, the new SFV is written
  // from the bytes of `finished` under a temporary name beside its own. An
  // SFV that is there goes before the archive takes its name when a new one
  // replaces it or when it lists this archive alone; one that lists other
  // files too stays. What the files meet is said by Note, never thrown.
  void BeforeNaming(const std::string& finished, bool complete);
  // Called once Close is done: the new SFV takes its name after the
  // archive took its own; an archive that did not take it leaves the old
  // SFV as it was (written back when it was removed).
  void AfterClose(TCloseResult closed);

  const std::string& Path() const { return path_; }
  // The new SFV took its name.
  bool Written() const { return written_; }
  // It was wanted for a complete archive and could not be written.
  bool Failed() const { return !error_.empty(); }
  // What is to be said of the SFV, one or two sentences; empty when
  // nothing is (written, or none wanted and none there that lists the
  // archive):
  // "<sfv> was not written: not every file was packed and tested." or the
  // error that stopped it, followed by "The one that was there described
  // the archive replaced and was removed." or "... lists other files too
  // and was left as it was; its line for <archive> no longer matches."; with
  // none wanted, those sentences start with the SFV's name instead.
  std::string Note() const;

 private:
  enum class Old { kNone, kRemoved, kNotRemoved, kListsOthers, kUnreadable };
  // Settles the SFV that is there for an archive that takes its name.
  void SettleOld();

  std::string archive_;
  std::string path_;
  bool wanted_;
  std::string shown_;
  bool incomplete_ = false;
  std::string error_;
  Replacement next_;
  bool written_ = false;
  Old old_ = Old::kNone;
  std::string oldProblem_;
  // The removed SFV's bytes, written back when the archive does not take its name.
  std::optional<std::string> oldBytes_;
};

}  // namespace varnock
