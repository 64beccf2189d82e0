// Testing one entry: its data decoded in memory and checked against the
// recorded size and CRC-32. Nothing is written anywhere, so a full or
// unwritable temporary folder cannot fail a sound archive.
#include "zip/EntryInflater.h"
#include "zip/SourceFile.h"
#include "zip/TestAhead.h"
#include "zip/ZipArchiver.h"

namespace varnock {

void TZipArchiver::TestItem(size_t index, const std::string& displayName, TestAhead& ahead) {
  const TDirArray& working = Entries();
  if (index >= working.size()) throw Error(kErrIndexOutOfBounds);
  const TDirItem& item = working[index];
  if (item.header.externalAttributes & kAttrFolder) return;

  const std::uint64_t doneBefore = passDone_;
  const auto report = [&](std::uint64_t consumed, std::uint64_t compressedSize) {
    FileProgress(displayName,
                 compressedSize ? 100.0 * static_cast<double>(consumed) / static_cast<double>(compressedSize) : 100,
                 poTest, ppProcess);
    if (passTotal_ > 0)
      OverallProgress(100.0 * static_cast<double>(doneBefore + consumed) / static_cast<double>(passTotal_), poTest,
                      ppProcess);
    return cancel_;
  };

  bool passed = false;
  if (const DecodedEntry* decoded = ahead.Take(index)) {
    // Decoded ahead from the same bytes by the same decoder: what is left
    // is the progress its turn would have seen.
    if (decoded->readError) std::rethrow_exception(decoded->readError);
    if (decoded->error) std::rethrow_exception(decoded->error);
    for (const std::uint64_t consumed : decoded->steps)
      if (report(consumed, decoded->data.compressedSize)) throw EntryCancelled();
    passed = decoded->passed;
  } else {
    const std::uint64_t offset = item.header.localHeaderOffset;
    LocalImage local{};
    archive_.Seek(offset);
    if (archive_.Read(local.data(), local.size()) == local.size()) {
      const LocalLengths lengths = DecodeLocalLengths(local);
      archive_.Seek(offset + kLocalHeaderSize + lengths.nameLength + lengths.extraLength);
      EntryData data;
      data.method = item.header.method;
      data.compressedSize = item.header.compressedSize;
      data.uncompressedSize = item.header.uncompressedSize;
      data.crc = item.header.crc;
      passed = DecodeEntryData(archive_, data,
                               [&](std::uint64_t consumed) { return report(consumed, data.compressedSize); });
    }
  }
  if (!passed && !ExtractCorruptedFiles()) throw Error(kErrBadSizeOrCrc);
}

}  // namespace varnock
