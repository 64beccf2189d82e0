// The About page's art, CP866 bytes with the program's version in its
// frame, built into every program that shows it.
#pragma once

#include <string_view>

namespace varnock {

std::string_view AboutArt();

}  // namespace varnock
