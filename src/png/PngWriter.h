// Grey pictures as PNG files.
#pragma once

#include <optional>
#include <string>

#include "png/GreyPicture.h"

namespace varnock {

// The PNG bytes of `picture` (8-bit greyscale), or nothing when the encoder
// fails (out of memory).
std::optional<std::string> EncodePng(const GreyPicture& picture);

}  // namespace varnock
