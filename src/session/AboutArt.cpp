// The art's bytes, as the build wrote them from assets/about.asc.in.
#include "session/AboutArt.h"

namespace varnock {
namespace {

constexpr unsigned char kArt[] = {
#include "AboutArt.inc"
};

}  // namespace

std::string_view AboutArt() { return {reinterpret_cast<const char*>(kArt), sizeof kArt}; }

}  // namespace varnock
