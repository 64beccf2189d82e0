// The one place the tests' PNG decoder is compiled.
#include "support/PngReadBack.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <memory>

namespace varnock::test {

// Asks stb_image for one channel, so colour files come back as grey levels.
std::optional<GreyPicture> ReadPng(std::string_view png) {
  int width = 0, height = 0, channels = 0;
  // stbi_image_free releases the decoder's buffer on every way out, including after the copy
  // below.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &width, &height,
                            &channels, 1),
      stbi_image_free);
  if (!pixels) return std::nullopt;
  GreyPicture picture(width, height);
  // Copies as many bytes as the new picture's pixel vector holds.
  picture.pixels.assign(pixels.get(), pixels.get() + picture.pixels.size());
  return picture;
}

}  // namespace varnock::test
