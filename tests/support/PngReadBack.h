// Reading the pictures back with a PNG decoder of its own, apart from the
// encoder that wrote them.
#pragma once

#include <optional>
#include <string_view>

#include "png/GreyPicture.h"

namespace varnock::test {

// The grey levels of PNG file `png` (colour converted to grey), or nothing
// when it does not decode.
std::optional<GreyPicture> ReadPng(std::string_view png);

}  // namespace varnock::test
