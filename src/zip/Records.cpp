// Record layouts, field by field, through the bounds-checked byte buffer.
#include "zip/Records.h"

#include <zlib.h>

#include <stdexcept>

#include "zip/ByteBuffer.h"

namespace varnock {
namespace {

// A fixed-size image that does not fit its own layout is a programming
// error, never a property of input data.
void Require(bool ok) {
  if (!ok) throw std::logic_error("ZIP record layout overflow");
}

// The fields both headers of an entry carry, in the same order.
void PutShared(ByteWriter& w, const CentralHeader& h) {
  w.Put16(h.versionNeeded);
  w.Put16(h.flags);
  w.Put16(h.method);
  w.Put16(h.dosTime);
  w.Put16(h.dosDate);
  w.Put32(h.crc);
  w.Put32(h.compressedSize);
  w.Put32(h.uncompressedSize);
  w.Put16(h.nameLength);
}

}  // namespace

CentralImage EncodeCentral(const CentralHeader& h) {
  CentralImage image{};
  ByteWriter w(image.data(), image.size());
  w.Put32(kCentralSignature);
  w.Put16(h.versionMadeBy);
  PutShared(w, h);
  w.Put16(h.extraLength);
  w.Put16(h.commentLength);
  w.Put16(h.diskNumberStart);
  w.Put16(h.internalAttributes);
  w.Put32(h.externalAttributes);
  w.Put32(h.localHeaderOffset);
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

LocalImage EncodeLocal(const CentralHeader& h) {
  LocalImage image{};
  ByteWriter w(image.data(), image.size());
  w.Put32(kLocalSignature);
  PutShared(w, h);
  w.Put16(h.extraLength);
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

std::string UnicodePathField(std::string_view storedName, std::string_view utf8Name) {
  constexpr size_t kFieldHeader = 4;  // id, data length
  constexpr size_t kDataHeader = 5;   // version, CRC-32
  if (utf8Name.empty() || utf8Name.size() > 0xFFFF - kFieldHeader - kDataHeader) return {};
  std::string field(kFieldHeader + kDataHeader + utf8Name.size(), '\0');
  ByteWriter w(reinterpret_cast<std::uint8_t*>(field.data()), field.size());
  w.Put16(kUnicodePathId);
  w.Put16(static_cast<std::uint16_t>(kDataHeader + utf8Name.size()));
  w.Put8(kUnicodePathVersion);
  w.Put32(static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(storedName.data()), static_cast<uInt>(storedName.size()))));
  w.PutBytes(utf8Name);
  Require(w.Ok() && w.Offset() == field.size());
  return field;
}

LocalLengths DecodeLocalLengths(const LocalImage& image) {
  ByteReader r(image.data(), image.size());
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
  w.Put16(0);
  w.Put16(0);
  w.Put16(e.entryCount);
  w.Put16(e.entryCount);
  w.Put32(e.centralSize);
  w.Put32(e.centralOffset);
  w.Put16(0);
  Require(w.Ok() && w.Offset() == image.size());
  return image;
}

}  // namespace varnock
