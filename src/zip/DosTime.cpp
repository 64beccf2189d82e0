// Local time to the two 16-bit DOS fields.
#include "zip/DosTime.h"

#include "platform/Path.h"

namespace varnock {

std::optional<DosDateTime> ToDosDateTime(std::time_t when) {
  const std::optional<std::tm> found = LocalTimeOf(when);
  if (!found) return std::nullopt;
  const std::tm& local = *found;
  const int year = local.tm_year + 1900;
  // Years outside 1980 to 2107 are clamped rather than failing, since the 7-bit year field holds
  // only that range.
  if (year < 1980) return kFirstDosDateTime;
  if (year > 2107) return kLastDosDateTime;
  DosDateTime dos;
  // For 14:30:45 this gives 14 * 2048 + 30 * 32 + 22 = 29654; seconds are halved, so odd seconds
  // are lost.
  dos.time = static_cast<std::uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
  dos.date = static_cast<std::uint16_t>((year - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
  return dos;
}

DosDateTime DosDateTimeOrNow(std::time_t when) {
  if (auto dos = ToDosDateTime(when)) return *dos;
  // Only when even the current time has no local form does it fall back to 1980-01-01.
  if (auto now = ToDosDateTime(std::time(nullptr))) return *now;
  return kFirstDosDateTime;
}

}  // namespace varnock
