// The SFV checksum file that travels beside a release archive: a comment
// line naming the program and the moment, then the archive's name and the
// CRC-32 of its bytes as they lie on the disk.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ShortDate.h"

namespace varnock {

// The program's version as the SFV's comment line gives it ("1.23").
const char* ProgramVersion();

// The SFV of an archive: its path with ".zip" (in any case) replaced by
// ".sfv", or with ".sfv" added to a name without ".zip", in the same folder.
std::string SfvPathFor(const std::string& archive);

// "; Varnock <version> <ISO 8601 moment>" and "<file name> <CRC-32 as eight
// upper-case hexadecimal digits>", each line ending in CR LF.
std::string SfvText(const std::string& archiveFileName, std::uint32_t crc, const LocalTime& moment);

// Reads the finished archive back from the disk for its CRC-32 and writes
// its SFV (SfvPathFor) whole or not at all. Returns the SFV's path; throws
// FileError when the archive cannot be read or the SFV written (an SFV that
// was there then stays as it was).
std::string WriteSfvFor(const std::string& archive, const LocalTime& moment = LocalNow());

// Removes the SFV of an archive that took its name without an SFV of its
// own: one that was there described the archive replaced, and would call the
// new one damaged. True when one was removed.
bool RemoveStaleSfv(const std::string& archive);

// Said when an SFV was asked for but the archive took its name without every
// file packed and tested: "<sfv> was not written: not every file was packed
// and tested.", and, when `staleRemoved`, " The one that was there described
// the archive replaced and was removed."
std::string SfvNotWrittenNote(const std::string& sfvName, bool staleRemoved = false);

}  // namespace varnock
