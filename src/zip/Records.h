// The three ZIP records this writer produces (local header, central header,
// end record), built from and parsed into plain fields, and the extra field
// that gives an entry's name in UTF-8.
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
inline constexpr size_t kLocalHeaderSize = 30;
inline constexpr size_t kCentralHeaderSize = 46;
inline constexpr size_t kEndRecordSize = 22;
inline constexpr std::uint16_t kVersion20 = 20;
// Version made by for entries whose external attributes carry a POSIX mode
// word in their high 16 bits: system 3 (Unix) in the high byte, 2.0 in the low.
inline constexpr std::uint16_t kMadeByUnix20 = 0x0314;
// General purpose flag bit 11: the entry's name is UTF-8.
inline constexpr std::uint16_t kFlagUtf8Name = 0x0800;
inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflate = 8;
// The extra field that carries an entry's name in UTF-8.
inline constexpr std::uint16_t kUnicodePathId = 0x7075;
inline constexpr std::uint8_t kUnicodePathVersion = 1;
// Largest value a 32-bit size or offset field holds without Zip64.
inline constexpr std::uint64_t kZip64Limit = 0xFFFFFFFFu;

// The fields of an entry's central directory header; the local header
// repeats the shared ones.
struct CentralHeader {
  std::uint16_t versionMadeBy = kVersion20;
  std::uint16_t versionNeeded = kVersion20;
  std::uint16_t flags = 0;
  std::uint16_t method = kMethodDeflate;
  std::uint16_t dosTime = 0;
  std::uint16_t dosDate = 0;
  std::uint32_t crc = 0xFFFFFFFFu;
  std::uint32_t compressedSize = 0;
  std::uint32_t uncompressedSize = 0;
  std::uint16_t nameLength = 0;
  std::uint16_t extraLength = 0;
  std::uint16_t commentLength = 0;
  std::uint16_t diskNumberStart = 0;
  std::uint16_t internalAttributes = 0;
  std::uint32_t externalAttributes = 0x20;
  std::uint32_t localHeaderOffset = 0;
};

using CentralImage = std::array<std::uint8_t, kCentralHeaderSize>;
using LocalImage = std::array<std::uint8_t, kLocalHeaderSize>;
using EndImage = std::array<std::uint8_t, kEndRecordSize>;

CentralImage EncodeCentral(const CentralHeader& header);
// The local header of an entry: its shared fields and the extra length.
LocalImage EncodeLocal(const CentralHeader& header);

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
  std::uint16_t entryCount = 0;  // already capped at 0xFFFF
  std::uint32_t centralSize = 0;
  std::uint32_t centralOffset = 0;
};

EndImage EncodeEnd(const EndRecord& record);

}  // namespace varnock
