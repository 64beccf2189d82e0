// Record layouts, field by field, through the bounds-checked byte buffer.
#include "zip/Records.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "zip/ByteBuffer.h"

namespace varnock {
namespace {

// A fixed-size image that does not fit its own layout is a programming
// error, never a property of input data.
void Require(bool ok) {
  // Thrown only when a writer overran or underfilled a buffer whose size is fixed by the layout.
  if (!ok) throw std::logic_error("ZIP record layout overflow");
}

// Values at or above 0xFFFFFFFF become the marker 0xFFFFFFFF. For example, 5,000,000,000 is
// written as 0xFFFFFFFF, while 0xFFFFFFFE is written unchanged.
std::uint32_t Field32(std::uint64_t value) {
  return value >= kZip64Limit ? static_cast<std::uint32_t>(kZip64Limit) : static_cast<std::uint32_t>(value);
}

// The 16-bit counterpart: 70,000 entries are written as 0xFFFF.
std::uint16_t Field16(std::uint64_t value) {
  return value >= kZip64CountLimit ? static_cast<std::uint16_t>(kZip64CountLimit) : static_cast<std::uint16_t>(value);
}

// Writes the low 32 bits first, then the high 32 bits.
void Put64(ByteWriter& w, std::uint64_t value) {
  w.Put32(static_cast<std::uint32_t>(value));
  w.Put32(static_cast<std::uint32_t>(value >> 32));
}

// Writes a header id and data size, then 8 bytes per value. Two values give a 20-byte field whose
// data size is 16.
std::string Zip64Field(const std::vector<std::uint64_t>& values) {
  std::string field(4 + 8 * values.size(), '\0');
  ByteWriter w(reinterpret_cast<std::uint8_t*>(field.data()), field.size());
  w.Put16(kZip64ExtraId);
  w.Put16(static_cast<std::uint16_t>(8 * values.size()));
  for (const std::uint64_t value : values) Put64(w, value);
  Require(w.Ok() && w.Offset() == field.size());
  return field;
}

// The fields both headers of an entry carry, in the same order.
void PutShared(ByteWriter& w, const CentralHeader& h, bool zip64Sizes) {
  w.Put16(h.versionNeeded);
  w.Put16(h.flags);
  w.Put16(h.method);
  w.Put16(h.dosTime);
  w.Put16(h.dosDate);
  w.Put32(h.crc);
  // Under Zip64 both size fields carry the marker even when one would fit. This matches the Zip64
  // field, which always holds both sizes.
  w.Put32(zip64Sizes ? static_cast<std::uint32_t>(kZip64Limit) : Field32(h.compressedSize));
  w.Put32(zip64Sizes ? static_cast<std::uint32_t>(kZip64Limit) : Field32(h.uncompressedSize));
  w.Put16(h.nameLength);
}

}  // namespace

bool NeedsZip64(const CentralHeader& h) {
  // The test is >= because 0xFFFFFFFF is the marker itself and cannot be stored as a value.
  return h.compressedSize >= kZip64Limit || h.uncompressedSize >= kZip64Limit || h.localHeaderOffset >= kZip64Limit;
}

bool NeedsZip64(const EndRecord& e) {
  return e.entryCount >= kZip64CountLimit || e.centralSize >= kZip64Limit || e.centralOffset >= kZip64Limit;
}

CentralImage EncodeCentral(const CentralHeader& h) {
  CentralImage image{};
  ByteWriter w(image.data(), image.size());
  w.Put32(kCentralSignature);
  w.Put16(h.versionMadeBy);
  PutShared(w, h, NeedsZip64(h));
  w.Put16(h.extraLength);
  w.Put16(h.commentLength);
  w.Put16(h.diskNumberStart);
  w.Put16(h.internalAttributes);
  w.Put32(h.externalAttributes);
  // The offset gets the marker only when it overflows on its own. Zip64CentralField appends the
  // offset exactly in that case.
  w.Put32(Field32(h.localHeaderOffset));
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

// The local header's Zip64 choice comes from the caller, not from the header's values.
LocalImage EncodeLocal(const CentralHeader& h, bool zip64) {
  LocalImage image{};
  ByteWriter w(image.data(), image.size());
  w.Put32(kLocalSignature);
  PutShared(w, h, zip64);
  w.Put16(h.extraLength);
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

std::string Zip64CentralField(const CentralHeader& h) {
  if (!NeedsZip64(h)) return {};
  // The uncompressed size goes before the compressed size, and the offset comes last.
  std::vector<std::uint64_t> values{h.uncompressedSize, h.compressedSize};
  if (h.localHeaderOffset >= kZip64Limit) values.push_back(h.localHeaderOffset);
  return Zip64Field(values);
}

std::string Zip64LocalField(std::uint64_t uncompressedSize, std::uint64_t compressedSize) {
  return Zip64Field({uncompressedSize, compressedSize});
}

std::string UnicodePathField(std::string_view storedName, std::string_view utf8Name) {
  constexpr size_t kFieldHeader = 4;  // id, data length
  constexpr size_t kDataHeader = 5;   // version, CRC-32
  // The data length must fit 16 bits, so the name may hold at most 0xFFFF - 9 = 65,526 bytes.
  if (utf8Name.empty() || utf8Name.size() > 0xFFFF - kFieldHeader - kDataHeader) return {};
  std::string field(kFieldHeader + kDataHeader + utf8Name.size(), '\0');
  ByteWriter w(reinterpret_cast<std::uint8_t*>(field.data()), field.size());
  w.Put16(kUnicodePathId);
  w.Put16(static_cast<std::uint16_t>(kDataHeader + utf8Name.size()));
  w.Put8(kUnicodePathVersion);
  // The checksum covers the stored name bytes, not the UTF-8 name.
  w.Put32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), static_cast<uInt>(storedName.size()))));
  w.PutBytes(utf8Name);
  Require(w.Ok() && w.Offset() == field.size());
  return field;
}

LocalLengths DecodeLocalLengths(const LocalImage& image) {
  ByteReader r(image.data(), image.size());
  // The name length sits at offset 26 of the 30-byte local header: 4 bytes of signature, then 22
  // bytes of shared fields up to it.
  r.SetOffset(26);
  LocalLengths lengths{};
  lengths.nameLength = r.Get16();
  lengths.extraLength = r.Get16();
  Require(r.Ok());
  return lengths;
}

EndImage EncodeEnd(const EndRecord& e) {
  EndImage image{};
  ByteWriter w(image.data(), image.size());
  w.Put32(kEndSignature);
  // The disk number and the disk where the central directory starts are both 0, since the archive
  // is a single disk.
  w.Put16(0);
  w.Put16(0);
  // The entries on this disk and the total number of entries are the same count.
  w.Put16(Field16(e.entryCount));
  w.Put16(Field16(e.entryCount));
  w.Put32(Field32(e.centralSize));
  w.Put32(Field32(e.centralOffset));
  // The archive comment length is 0, so nothing follows the end record.
  w.Put16(0);
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

std::string EncodeEndRecords(const EndRecord& e) {
  const EndImage end = EncodeEnd(e);
  // Zip64 records are also written when only an entry carries a Zip64 field, even if every field
  // of the end record fits.
  if (!NeedsZip64(e) && !e.entriesZip64) return std::string(reinterpret_cast<const char*>(end.data()), end.size());
  std::string records(kZip64EndSize + kZip64LocatorSize, '\0');
  ByteWriter w(reinterpret_cast<std::uint8_t*>(records.data()), records.size());
  w.Put32(kZip64EndSignature);
  // 56 - 12 = 44: the size leaves out the signature and this 8-byte field itself.
  Put64(w, kZip64EndSize - 12);  // the record's size after this field
  w.Put16(e.versionMadeBy);
  w.Put16(kVersion45);
  w.Put32(0);  // this disk
  w.Put32(0);  // the disk the central directory starts on
  Put64(w, e.entryCount);
  Put64(w, e.entryCount);
  Put64(w, e.centralSize);
  Put64(w, e.centralOffset);
  w.Put32(kZip64LocatorSignature);
  w.Put32(0);  // the disk of the Zip64 end record
  // The locator points just past the central directory, where the Zip64 end record starts. An
  // offset of 100 and a size of 50 give 150.
  Put64(w, e.centralOffset + e.centralSize);
  w.Put32(1);  // disks in all
  Require(w.Ok() && w.Offset() == records.size());
  // The classic end record still comes last, with marker values in any field that overflowed.
  records.append(reinterpret_cast<const char*>(end.data()), end.size());
  return records;
}

}  // namespace varnock
