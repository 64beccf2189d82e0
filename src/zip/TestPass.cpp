// Testing one entry: the records that lead a reader to it checked against
// what was written, its data decoded into a temporary "FC" file and checked
// against the recorded size and CRC-32.
#include "platform/TempFile.h"
#include "zip/EntryInflater.h"
#include "zip/SourceFile.h"
#include "zip/ZipArchiver.h"

namespace varnock {
namespace {

// True when the archive holds exactly `expected` at `offset`.
bool Holds(File& archive, std::uint64_t offset, const std::string& expected) {
  std::string found(expected.size(), '\0');
  archive.Seek(offset);
  return archive.Read(found.data(), found.size()) == found.size() && found == expected;
}

}  // namespace

void TZipArchiver::BeginTestPass() {
  // Once a pass: every entry depends on the whole directory, and reading it
  // for each entry would cost its size times the number of entries.
  directoryIntact_ = dir_ && Holds(archive_, dir_->endRecord.centralOffset, dir_->writtenDirectory);
}

void TZipArchiver::TestItem(size_t index, const std::string& displayName) {
  const TDirArray& working = Entries();
  if (index >= working.size()) throw Error(kErrIndexOutOfBounds);
  const TDirItem& item = working[index];
  if (item.header.externalAttributes & kAttrFolder) return;

  std::unique_ptr<TempFile> temp;
  try {
    temp = std::make_unique<TempFile>("FC", TempDir());
  } catch (const FileError&) {
    // The file's own name is random and never existed; the folder is what
    // the user can check or change.
    throw Error(kErrCannotCreateOutput, {TempDir().empty() ? TempFolder() : TempDir()});
  }

  bool passed = false;
  const std::uint64_t offset = item.header.localHeaderOffset;
  // Readers take the local header's own fields, name and lengths: data
  // that decode well behind a header that no longer says what was written
  // are still an entry that no reader gets back.
  const LocalImage local = EncodeLocal(item.header);
  const std::string localRecord = std::string(local.begin(), local.end()) + item.storedName +
                                  UnicodePathField(item.storedName, item.utf8Name);
  if (directoryIntact_ && Holds(archive_, offset, localRecord)) {
    archive_.Seek(offset + localRecord.size());
    EntryData data;
    data.method = item.header.method;
    data.compressedSize = item.header.compressedSize;
    data.uncompressedSize = item.header.uncompressedSize;
    data.crc = item.header.crc;
    const std::uint64_t doneBefore = passDone_;
    passed = DecodeEntryData(archive_, data, temp->Handle(), [&](std::uint64_t consumed) {
      FileProgress(
          displayName,
          data.compressedSize ? 100.0 * static_cast<double>(consumed) / static_cast<double>(data.compressedSize) : 100,
          poTest, ppProcess);
      if (passTotal_ > 0)
        OverallProgress(100.0 * static_cast<double>(doneBefore + consumed) / static_cast<double>(passTotal_), poTest,
                        ppProcess);
      return cancel_;
    });
  }
  temp->Remove();
  if (!passed && !ExtractCorruptedFiles()) throw Error(kErrBadSizeOrCrc);
}

}  // namespace varnock
