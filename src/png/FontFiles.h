// Where the picture fonts are read from: a copy shipped in the "Fonts"
// folder beside the program (the Windows package has one), else, where the
// system shares its packages' files, the one they installed.
#pragma once

#include <string>

namespace varnock {

inline constexpr const char* kFontFolder = "Fonts";

// `<program folder>/Fonts/<name>` when that file exists or the system shares
// no packages' files (Windows: the shipped copy or none, and a missing one
// is named where it belongs), else `systemPath`.
std::string ShippedOrSystemFont(const std::string& name, const std::string& systemPath);
// The VGA screen font and DejaVu Sans Mono, found so.
std::string DefaultScreenFontPath();
std::string DefaultModernFontPath();

}  // namespace varnock
