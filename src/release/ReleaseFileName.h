// Names derived from the record: release file name, NFO and archive names.
#pragma once

#include <string>
#include <string_view>

#include "release/ReleaseInfo.h"

namespace varnock {

// Every space of the application name replaced by the first character of
// `insteadSpace`; spaces stay when it is empty. Both are UTF-8.
std::string MakeReleaseFileName(std::string_view appName, std::string_view insteadSpace);

// The suffix followed by ".nfo", unchecked.
std::string NfoFileName(const TReleaseInfo& record);

// Release file name, the first character of `insteadSpace` (nothing when it
// is empty), file-name type, "-", suffix, ".zip".
std::string ArchiveName(const TReleaseInfo& record, std::string_view insteadSpace);

// The name without its folder.
std::string ShortName(std::string_view name);

// The characters no Windows file name may hold besides the control
// characters 0x00 to 0x1F, as the refusals name them.
inline constexpr std::string_view kForbiddenFileNameCharacters = "\\/:*?\"<>|";

// A name that stays inside the folder it is joined to and that every system
// the release goes to can store: not empty, neither "." nor "..", and none
// of the characters Windows forbids in a file name (`\ / : * ? " < > |` and
// the control characters 0x00 to 0x1F). Names from the record must pass this
// before a file is written under them: a "?" left by a character the code
// page lacks would otherwise name the file.
bool IsPlainFileName(std::string_view name);

}  // namespace varnock
