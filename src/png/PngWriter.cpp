// The one place the PNG encoder is compiled.
#include "png/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace varnock {
namespace {

// The encoder calls this with each piece of its output; context is the std::string being filled.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::optional<std::string> EncodePng(const GreyPicture& picture) {
  std::string bytes;
  // One channel and a stride of width bytes match GreyPicture's gapless rows of one byte a pixel.
  if (stbi_write_png_to_func(Append, &bytes, picture.width, picture.height, 1, picture.pixels.data(), picture.width) ==
      0)
    return std::nullopt;
  return bytes;
}

}  // namespace varnock
