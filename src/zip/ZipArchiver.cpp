// Writing entries, copying unchanged ones and the central directory.
#include "zip/ZipArchiver.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "zip/ByteBuffer.h"
#include "zip/EntryDeflater.h"

namespace varnock {

TZipArchiver::TZipArchiver(std::string name) : TBaseArchiver(std::move(name)) {}

TZipArchiver::~TZipArchiver() { CloseBeforeDestruction(); }

void TZipArchiver::WriteItem(TDirItem& item, const std::string& displayName, EntryDeflater& data, size_t entry) {
  std::uint64_t size = 0;
  try {
    size = data.Take(entry);
  } catch (const FileError&) {
    throw Error(kErrCannotOpenFile, {item.sourcePath});
  }
  const std::uint64_t offset = archive_.Position();
  if (offset >= kZip64Limit) throw Error(kErrNeedsZip64Offset, {item.sourcePath});
  if (size >= kZip64Limit) throw Error(kErrNeedsZip64Offset, {item.sourcePath});

  CentralHeader header = item.header;
  header.versionNeeded = kVersion20;
  header.crc = 0xFFFFFFFFu;
  header.compressedSize = 0;
  header.uncompressedSize = static_cast<std::uint32_t>(size);
  header.nameLength = static_cast<std::uint16_t>(item.storedName.size());
  const std::string extra = UnicodePathField(item.storedName, item.utf8Name);
  header.extraLength = static_cast<std::uint16_t>(extra.size());
  const LocalImage placeholder = EncodeLocal(header);
  archive_.WriteAll(placeholder.data(), placeholder.size());
  archive_.WriteAll(item.storedName);
  archive_.WriteAll(extra);

  if (FileProgress(displayName, 0, poAdd, ppStart)) throw EntryCancelled();
  const std::uint64_t doneBefore = passDone_;
  const DeflateOutcome outcome = data.Write(archive_, [&](std::uint64_t done) {
    passDone_ = doneBefore + done;
    FileProgress(displayName, size ? 100.0 * static_cast<double>(done) / static_cast<double>(size) : 100, poAdd,
                 ppProcess);
    if (passTotal_ > 0)
      OverallProgress(std::min(100.0, 100.0 * static_cast<double>(passDone_) / static_cast<double>(passTotal_)), poAdd,
                      ppProcess);
    return cancel_;
  });

  if (outcome.bytesRead != size)
    throw Error(kErrReadCountMismatch, {std::to_string(size), std::to_string(outcome.bytesRead)});
  if (outcome.sourceChanged) throw Error(kErrSourceChanged, {item.sourcePath});
  // The central directory starts where this entry ends; its offset must fit
  // the end record as much as the entry's own fields must.
  if (outcome.compressedSize >= kZip64Limit || size >= kZip64Limit || archive_.Position() >= kZip64Limit)
    throw Error(kErrNeedsZip64Sizes, {item.sourcePath});

  header.crc = outcome.crc;
  header.compressedSize = static_cast<std::uint32_t>(outcome.compressedSize);
  if (size == 0) header.method = kMethodStored;
  header.localHeaderOffset = static_cast<std::uint32_t>(offset);
  const LocalImage final = EncodeLocal(header);
  archive_.Seek(offset);
  archive_.WriteAll(final.data(), final.size());
  archive_.SeekEnd();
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
  if (to >= kZip64Limit) throw Error(kErrNeedsZip64Offset, {item.sourcePath});
  tail.Seek(from);
  std::vector<unsigned char> buffer(static_cast<size_t>(std::min<std::uint64_t>(left, 1 << 20)));
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size()));
    if (tail.Read(buffer.data(), want) != want)
      throw std::runtime_error("The parked copy of the archive is shorter than its entries");
    archive_.WriteAll(buffer.data(), want);
    left -= want;
  }
  item.header.localHeaderOffset = static_cast<std::uint32_t>(to);
}

void TZipArchiver::WriteCentralDirectory(std::uint64_t offset) {
  TDirArray& working = dir_->working;
  std::string directory;
  for (TDirItem& item : working) {
    // The same field as in the local header: both are built from the entry's names.
    const std::string extra = UnicodePathField(item.storedName, item.utf8Name);
    item.header.extraLength = static_cast<std::uint16_t>(extra.size());
    item.header.nameLength = static_cast<std::uint16_t>(item.storedName.size());
    item.header.commentLength = static_cast<std::uint16_t>(item.comment.size());
    const CentralImage image = EncodeCentral(item.header);
    directory.append(reinterpret_cast<const char*>(image.data()), image.size());
    directory += item.storedName;
    directory += extra;
    directory += item.comment;
  }
  if (offset >= kZip64Limit || directory.size() >= kZip64Limit) throw Error(kErrNeedsZip64Sizes, {FileName()});
  archive_.Truncate(offset);
  archive_.Seek(offset);
  try {
    archive_.WriteAll(directory);
  } catch (const FileError&) {
    throw Error(kErrStreamWrite);
  }
  EndRecord record;
  record.entryCount = static_cast<std::uint16_t>(std::min<size_t>(working.size(), 0xFFFF));
  record.centralSize = static_cast<std::uint32_t>(directory.size());
  record.centralOffset = static_cast<std::uint32_t>(offset);
  const EndImage end = EncodeEnd(record);
  archive_.WriteAll(end.data(), end.size());
  archive_.WriteAll(dir_->archiveComment);
  dir_->endRecord = record;
}

}  // namespace varnock
