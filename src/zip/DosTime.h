// MS-DOS date and time of an entry, from a file time in local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace varnock {

struct DosDateTime {
  std::uint16_t time = 0;  // hour * 2048 + minute * 32 + second / 2
  std::uint16_t date = 0;  // (year - 1980) * 512 + month * 32 + day
};

// The local time of `when` in DOS form; nothing when it lies outside the
// years 1980..2107 that the form can hold.
std::optional<DosDateTime> ToDosDateTime(std::time_t when);

// As above, falling back to the current local time.
DosDateTime DosDateTimeOrNow(std::time_t when);

}  // namespace varnock
