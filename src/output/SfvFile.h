// The SFV checksum file that travels beside a release archive: a comment
// line naming the program and the moment, then the archive's name and the
// CRC-32 of its bytes as they lie on the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The file names an SFV's text lists, in order: every line that is neither
// empty nor a comment (';'), up to its last space; line ends CR LF or LF.
std::vector<std::string> SfvListedNames(const std::string& text);

}  // namespace varnock
