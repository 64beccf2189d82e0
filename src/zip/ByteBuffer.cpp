// Bounds-checked little-endian puts and gets.
#include "zip/ByteBuffer.h"

#include <cstring>

namespace varnock {

bool ByteWriter::Reserve(size_t count) {
  // Written as count > size_ - offset_ so a large count cannot wrap around; offset_ never passes
  // size_, since puts advance only after this check and SetOffset refuses larger values. Once ok_
  // is false, every later put fails too.
  if (!ok_ || count > size_ - offset_) {
    ok_ = false;
    return false;
  }
  return true;
}

void ByteWriter::Put8(std::uint8_t value) {
  if (!Reserve(1)) return;
  data_[offset_++] = value;
}

void ByteWriter::Put16(std::uint16_t value) {
  if (!Reserve(2)) return;
  data_[offset_++] = static_cast<std::uint8_t>(value);
  data_[offset_++] = static_cast<std::uint8_t>(value >> 8);
}

void ByteWriter::Put32(std::uint32_t value) {
  if (!Reserve(4)) return;
  // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
  for (int shift = 0; shift < 32; shift += 8) data_[offset_++] = static_cast<std::uint8_t>(value >> shift);
}

void ByteWriter::PutBytes(std::string_view bytes) {
  if (!Reserve(bytes.size())) return;
  // An empty view may have a null data(), so memcpy is skipped for it.
  if (!bytes.empty()) std::memcpy(data_ + offset_, bytes.data(), bytes.size());
  offset_ += bytes.size();
}

void ByteWriter::SetOffset(size_t offset) {
  if (offset > size_)
    ok_ = false;
  else
    offset_ = offset;
}

bool ByteReader::Take(size_t count) {
  if (!ok_ || count > size_ - offset_) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint16_t ByteReader::Get16() {
  if (!Take(2)) return 0;
  const std::uint16_t value = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
  offset_ += 2;
  return value;
}

std::uint32_t ByteReader::Get32() {
  if (!Take(4)) return 0;
  std::uint32_t value = 0;
  // Bytes are folded in from the highest address down, so 78 56 34 12 reads back as 0x12345678.
  for (int i = 3; i >= 0; --i) value = (value << 8) | data_[offset_ + static_cast<size_t>(i)];
  offset_ += 4;
  return value;
}

void ByteReader::SetOffset(size_t offset) {
  if (offset > size_)
    ok_ = false;
  else
    offset_ = offset;
}

}  // namespace varnock
