// The ZIP records this writer produces (local header, central header, end
// record, and the Zip64 records where a field would overflow), built from
// and parsed into plain fields, and the extra field that gives an entry's
// name in UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnock {

inline constexpr std::uint32_t kLocalSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralSignature = 0x02014b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
inline constexpr size_t kLocalHeaderSize = 30;
inline constexpr size_t kCentralHeaderSize = 46;
inline constexpr size_t kEndRecordSize = 22;
inline constexpr size_t kZip64EndSize = 56;
inline constexpr size_t kZip64LocatorSize = 20;
inline constexpr std::uint16_t kVersion20 = 20;
// Version needed by an entry with Zip64 fields, and of the Zip64 end record.
inline constexpr std::uint16_t kVersion45 = 45;
// Version made by for entries whose external attributes carry a POSIX mode
// word in their high 16 bits: system 3 (Unix) in the high byte, 2.0 in the low.
inline constexpr std::uint16_t kMadeByUnix20 = 0x0314;
// Version made by for a UTF-8 name with attribute bits alone: system 10
// (Windows NTFS), 2.0. Readers turn the names of system 0 (MS-DOS) from an
// OEM page whatever the UTF-8 flag says, which breaks a UTF-8 name.
inline constexpr std::uint16_t kMadeByNtfs20 = 0x0A14;
// General purpose flag bit 11: the entry's name is UTF-8.
inline constexpr std::uint16_t kFlagUtf8Name = 0x0800;
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflate = 8;
// The extra field that carries an entry's name in UTF-8.
inline constexpr std::uint16_t kUnicodePathId = 0x7075;
inline constexpr std::uint8_t kUnicodePathVersion = 1;
// A 32-bit size or offset field holds values below this; this value in the
// field says "see the Zip64 extra field".
inline constexpr std::uint64_t kZip64Limit = 0xFFFFFFFFu;
// The same for the 16-bit entry counts of the end record.
inline constexpr std::uint64_t kZip64CountLimit = 0xFFFFu;
// The Zip64 extended information extra field.
inline constexpr std::uint16_t kZip64ExtraId = 0x0001;

// The fields of an entry's central directory header; the local header
// repeats the shared ones. Sizes and offset hold their whole values; the
// encoders put 0xFFFFFFFF in a field too small for its value, and the
// Zip64 fields carry it.
struct CentralHeader {
  std::uint16_t versionMadeBy = kVersion20;
  std::uint16_t versionNeeded = kVersion20;
  std::uint16_t flags = 0;
  std::uint16_t method = kMethodDeflate;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  std::uint32_t crc = 0xFFFFFFFFu;
  std::uint64_t compressedSize = 0;
  std::uint64_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t extraLength = 0;
  std::uint16_t commentLength = 0;
  std::uint16_t diskNumberStart = 0;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0x20;
  std::uint64_t localHeaderOffset = 0;
};

// Whether a size or the offset of `header` is too large for its 32-bit field.
bool NeedsZip64(const CentralHeader& header);

using CentralImage = std::array<std::uint8_t, kCentralHeaderSize>;
using LocalImage = std::array<std::uint8_t, kLocalHeaderSize>;
using EndImage = std::array<std::uint8_t, kEndRecordSize>;

// With NeedsZip64(header) both size fields hold 0xFFFFFFFF, whatever their
// values, for Zip64CentralField.
CentralImage EncodeCentral(const CentralHeader& header);
// The local header of an entry: its shared fields and the extra length.
// With `zip64` both size fields hold 0xFFFFFFFF, for the local Zip64 field.
LocalImage EncodeLocal(const CentralHeader& header, bool zip64 = false);

// The Zip64 extra field of a central header. Empty when no field overflows;
// otherwise both sizes, always, then the local header offset when it
// overflows. EncodeCentral puts 0xFFFFFFFF in both size fields then. Some
// readers take a size equal to 0xFFFFFFFF in an earlier entry's field as
// the mark for the next entry's field too; with both sizes in every Zip64
// field they find what they look for whichever way they read it.
std::string Zip64CentralField(const CentralHeader& header);
// The Zip64 extra field of a local header: both sizes, always.
std::string Zip64LocalField(std::uint64_t uncompressedSize, std::uint64_t compressedSize);

// The extra field both headers of an entry carry so that readers show its
// UTF-8 name: id, data length, version, CRC-32 of `storedName` (the name
// bytes as the headers hold them, so a reader can tell the field still
// belongs to that name) and `utf8Name`. Empty when `utf8Name` is empty or
// too long for the field's length.
std::string UnicodePathField(std::string_view storedName, std::string_view utf8Name);

// What a reader needs from a local header to find the entry's data.
struct LocalLengths {
  std::uint16_t nameLength;
  std::uint16_t extraLength;
};
// Reads the name and extra lengths; the signature is not checked.
LocalLengths DecodeLocalLengths(const LocalImage& image);

struct EndRecord {
  std::uint64_t entryCount = 0;
  std::uint64_t centralSize = 0;
  std::uint64_t centralOffset = 0;
  // An entry of the directory carries a Zip64 field: readers that look for
  // such fields only behind a Zip64 end record need one.
  bool entriesZip64 = false;
  // "Version made by" of the Zip64 end record: the system the entries were
  // made on, version 4.5.
  std::uint16_t versionMadeBy = kVersion45;
};

// Whether the end record alone cannot hold `record`: 65,535 entries or
// more, or a size or offset of 0xFFFFFFFF or more.
bool NeedsZip64(const EndRecord& record);

// The end record, a field too small for its value holding 0xFFFF or
// 0xFFFFFFFF.
EndImage EncodeEnd(const EndRecord& record);

// What follows the central directory: the end record alone, or, when
// NeedsZip64(record) or record.entriesZip64, the Zip64 end record and its
// locator in front of it. The Zip64 end record starts where the central
// directory ends.
std::string EncodeEndRecords(const EndRecord& record);

}  // namespace varnock
