// The short date picture a Windows locale gives (d, dd, M, MM, MMM, MMMM,
// y, yy, yyyy, quoted literals) in the strftime style ShortDateFormat takes.
// Plain text work, built on every system so that it is tested everywhere;
// only the Win32 source asks the system for a picture.
#pragma once

#include <string>
#include <string_view>

namespace varnock {

// A day or month without its leading zero has no such field: it gets one,
// which reads back the same. A year of any width is the full year. Weekday
// names and eras, which a date alone cannot fill, are left out with the
// separators that follow them. Empty when no date field is left.
std::string StrftimeFromLocalePicture(std::string_view picture);

}  // namespace varnock
