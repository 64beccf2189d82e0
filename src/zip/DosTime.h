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

// The first and the last moment the form holds: 1980-01-01 00:00:00 and
// 2107-12-31 23:59:58.
inline constexpr DosDateTime kFirstDosDateTime{0, 1 * 32 + 1};
inline constexpr DosDateTime kLastDosDateTime{23 * 2048 + 59 * 32 + 58 / 2, 127 * 512 + 12 * 32 + 31};

// The local time of `when` in DOS form, a time before 1980 as the first
// moment the form holds and one after 2107 as the last, so that the same
// file gives the same entry whenever it is packed; nothing when `when` has
// no local time.
std::optional<DosDateTime> ToDosDateTime(std::time_t when);

// As above, falling back to the current local time.
DosDateTime DosDateTimeOrNow(std::time_t when);

}  // namespace varnock
