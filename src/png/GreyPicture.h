// The pixels a text picture is drawn into and what can go wrong making one.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace varnock {

// A picture that cannot be made (too large to allocate, its font missing,
// the encoder failed).
class TextPictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pixel size of one character cell of the picture font.
struct TextPictureCell {
  int width = 0;
  int height = 0;
};

// One grey level a pixel, 0 black to 255 white, rows top down without gaps.
// Text pictures are light grey on black, so a grey level says all.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  GreyPicture() = default;
  GreyPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
  std::uint8_t& At(int x, int y) { return pixels[Index(x, y)]; }
  std::uint8_t At(int x, int y) const { return pixels[Index(x, y)]; }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  }
};

}  // namespace varnock
