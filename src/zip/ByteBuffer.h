// Little-endian record bytes, written and read with bounds checks: every
// put or get past the end sets one failure flag instead of touching memory,
// so a record is checked once after it is built or parsed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnock {

class ByteWriter {
 public:
  ByteWriter(std::uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Put8(std::uint8_t value);
  void Put16(std::uint16_t value);
  void Put32(std::uint32_t value);
  void PutBytes(std::string_view bytes);
  // Moves to an absolute offset (a failure when past the end).
  void SetOffset(size_t offset);
  size_t Offset() const { return offset_; }
  // True while every put fitted.
  bool Ok() const { return ok_; }

 private:
  bool Reserve(size_t count);
  std::uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Past the end: 0 and the failure flag.
  std::uint16_t Get16();
  std::uint32_t Get32();
  void SetOffset(size_t offset);
  size_t Offset() const { return offset_; }
  bool Ok() const { return ok_; }

 private:
  bool Take(size_t count);
  const std::uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace varnock
