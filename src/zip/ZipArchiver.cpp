// Writing entries, copying unchanged ones and the central directory.
#include "zip/ZipArchiver.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "zip/ByteBuffer.h"
#include "zip/EntryDeflater.h"

namespace varnock {
namespace {

// Whether an entry's compressed data could reach 4 GiB: its local header,
// written before the data, then needs the Zip64 field for both sizes. Stored
// data are as long as the source; deflate adds far less than this margin
// (a few bytes per 64 KiB block and per chunk, 4 for the trailer).
bool MayNeedZip64Sizes(std::uint64_t sourceSize) {
  return sourceSize >= kZip64Limit - sourceSize / 1024 - (std::uint64_t{1} << 20);
}

// Entries with Zip64 fields need a reader of version 4.5; readers take the
// low byte of "version made by" for the version of the writer.
void MarkZip64(CentralHeader& header) {
  header.versionNeeded = std::max(header.versionNeeded, kVersion45);
  header.versionMadeBy = static_cast<std::uint16_t>((header.versionMadeBy & 0xFF00) | kVersion45);
}

// An entry's extra field: the Zip64 field, and the Unicode path when both
// fit the 16-bit length (only a name of nearly 64 KiB does not).
std::string ExtraField(std::string zip64, const std::string& unicodePath) {
  if (zip64.size() + unicodePath.size() <= 0xFFFF) zip64 += unicodePath;
  return zip64;
}

}  // namespace

TZipArchiver::TZipArchiver(std::string name) : TBaseArchiver(std::move(name)) {}

TZipArchiver::~TZipArchiver() { CloseBeforeDestruction(); }

void TZipArchiver::WriteItem(TDirItem& item, const std::string& displayName, EntryDeflater& data, size_t entry) {
  std::uint64_t size = 0;
  try {
    size = data.Take(entry);
  } catch (const FileError& failure) {
    throw Error(kErrCannotOpenFile, {item.sourcePath}, failure.Error());
  }
  const std::uint64_t offset = archive_.Position();
  const bool localZip64 = MayNeedZip64Sizes(size);

  CentralHeader header = item.header;
  header.versionNeeded = kVersion20;
  header.crc = 0xFFFFFFFFu;
  header.compressedSize = 0;
  header.uncompressedSize = size;
  header.localHeaderOffset = offset;
  if (localZip64 || NeedsZip64(header)) MarkZip64(header);
  header.nameLength = static_cast<std::uint16_t>(item.storedName.size());
  const std::string unicodePath = UnicodePathField(item.storedName, item.utf8Name);
  const auto extraFor = [&](std::uint64_t compressedSize) {
    return ExtraField(localZip64 ? Zip64LocalField(size, compressedSize) : std::string(), unicodePath);
  };
  const std::string extra = extraFor(0);
  header.extraLength = static_cast<std::uint16_t>(extra.size());
  // An entry of one chunk is held until its header is final and then goes
  // out in one write; a larger one streams behind a header written again
  // at its end.
  const bool inOneWrite = !localZip64 && size < ChunkSizeFor(item.compressionMode);
  if (!inOneWrite) {
    const LocalImage placeholder = EncodeLocal(header, localZip64);
    archive_.WriteAll(placeholder.data(), placeholder.size());
    archive_.WriteAll(item.storedName);
    archive_.WriteAll(extra);
  }

  if (FileProgress(displayName, 0, poAdd, ppStart)) throw EntryCancelled();
  const std::uint64_t doneBefore = passDone_;
  std::vector<unsigned char> held;
  const DeflateOutcome outcome = data.Write(
      archive_,
      [&](std::uint64_t done) {
        passDone_ = doneBefore + done;
        FileProgress(displayName, size ? 100.0 * static_cast<double>(done) / static_cast<double>(size) : 100, poAdd,
                     ppProcess);
        if (passTotal_ > 0)
          OverallProgress(std::min(100.0, 100.0 * static_cast<double>(passDone_) / static_cast<double>(passTotal_)),
                          poAdd, ppProcess);
        return cancel_;
      },
      inOneWrite ? &held : nullptr);

  if (outcome.bytesRead != size)
    throw Error(kErrReadCountMismatch, {std::to_string(size), std::to_string(outcome.bytesRead)});
  if (outcome.sourceChanged) throw Error(kErrSourceChanged, {item.sourcePath});
  // A local header without the Zip64 field has no room for a size of 4 GiB.
  if (!localZip64 && outcome.compressedSize >= kZip64Limit) throw Error(kErrNeedsZip64Sizes, {item.sourcePath});

  header.crc = outcome.crc;
  header.compressedSize = outcome.compressedSize;
  if (size == 0) header.method = kMethodStored;
  const LocalImage final = EncodeLocal(header, localZip64);
  if (inOneWrite) {
    std::string bytes;
    bytes.reserve(final.size() + item.storedName.size() + extra.size() + held.size());
    bytes.append(reinterpret_cast<const char*>(final.data()), final.size());
    bytes += item.storedName;
    bytes += extra;
    bytes.append(reinterpret_cast<const char*>(held.data()), held.size());
    archive_.WriteAll(bytes);
  } else {
    archive_.Seek(offset);
    archive_.WriteAll(final.data(), final.size());
    if (localZip64) {
      archive_.Seek(offset + kLocalHeaderSize + item.storedName.size());
      archive_.WriteAll(extraFor(outcome.compressedSize));
    }
    archive_.SeekEnd();
  }
  item.header = header;
  FileProgress(displayName, 100, poAdd, ppEnd);
}

void TZipArchiver::CopyItem(TDirItem& item, File& tail, std::uint64_t tailStart) {
  const std::uint64_t from = item.header.localHeaderOffset - tailStart;
  LocalImage local{};
  tail.Seek(from);
  if (tail.Read(local.data(), local.size()) != local.size())
    throw std::runtime_error("The parked copy of the archive is shorter than its entries");
  const LocalLengths lengths = DecodeLocalLengths(local);
  std::uint64_t left = kLocalHeaderSize + lengths.nameLength + lengths.extraLength + item.header.compressedSize;
  const std::uint64_t to = archive_.Position();
  tail.Seek(from);
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min<std::uint64_t>(left, 1 << 20)));
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size()));
    if (tail.Read(buffer.data(), want) != want)
      throw std::runtime_error("The parked copy of the archive is shorter than its entries");
    archive_.WriteAll(buffer.data(), want);
    left -= want;
  }
  item.header.localHeaderOffset = to;
}

void TZipArchiver::WriteCentralDirectory(std::uint64_t offset) {
  TDirArray& working = dir_->working;
  std::string directory;
  EndRecord record;
  for (TDirItem& item : working) {
    // The Unicode path is the same field as in the local header: both are
    // built from the entry's names.
    if (NeedsZip64(item.header)) MarkZip64(item.header);
    // Its local header may carry the only Zip64 field (both sizes of a
    // source that could have reached 4 GiB); that counts too.
    if (item.header.versionNeeded >= kVersion45) record.entriesZip64 = true;
    const std::string extra =
        ExtraField(Zip64CentralField(item.header), UnicodePathField(item.storedName, item.utf8Name));
    item.header.extraLength = static_cast<std::uint16_t>(extra.size());
    item.header.nameLength = static_cast<std::uint16_t>(item.storedName.size());
    item.header.commentLength = static_cast<std::uint16_t>(item.comment.size());
    const CentralImage image = EncodeCentral(item.header);
    directory.append(reinterpret_cast<const char*>(image.data()), image.size());
    directory += item.storedName;
    directory += extra;
    directory += item.comment;
  }
  archive_.Truncate(offset);
  archive_.Seek(offset);
  try {
    archive_.WriteAll(directory);
  } catch (const FileError&) {
    throw Error(kErrStreamWrite);
  }
  record.entryCount = working.size();
  // The system the first entry says it was made on, the one this program
  // writes for its entries where it runs.
  if (!working.empty())
    record.versionMadeBy = static_cast<std::uint16_t>((working.front().header.versionMadeBy & 0xFF00) | kVersion45);
  record.centralSize = directory.size();
  record.centralOffset = offset;
  archive_.WriteAll(EncodeEndRecords(record));
  archive_.WriteAll(dir_->archiveComment);
  dir_->endRecord = record;
}

}  // namespace varnock
