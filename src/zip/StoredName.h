// Paths on the way into the archive: base folders, full paths and the name
// a file is stored under.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Path.h"

namespace varnock {

enum TStorePath { spNoPath, spRelativePath, spFullPath };

// How a stored name is written: CP866 bytes (with the UTF-8 form in an
// extra field where it says more), or UTF-8 with the entry's UTF-8 flag.
enum TNameEncoding { neCp866, neUtf8 };

// The base folder of stored names: the current folder when `baseDir` is
// empty; an existing folder as the file system resolves it (links followed,
// no trailing "/"); anything else unchanged.
std::string ResolveBaseFolder(const std::string& baseDir);

// The name a file gets inside the archive, in the file system's encoding:
// `path` expanded against the resolved `base`; spNoPath keeps its last
// element; spRelativePath the form relative to `base` for a file inside it
// (its folders compared as the file system compares names, the file's
// folder resolved through links when the path as given is outside), and
// the last element alone for any other file, so that no folder outside the
// base is ever named; spFullPath the full path.
//
// Whatever `path` and `base` hold, the name then stays inside any folder it
// is extracted to: "\" becomes "/" first (a byte of a POSIX file name, a
// separator to an extractor), and of the segments between the "/" only
// those that are neither empty, "." nor ".." are kept, each byte for byte
// and in their order. So the name never starts or ends with "/", never
// holds "//", a "." or a ".." segment, and is never longer than the
// expanded path; "my..app.nfo" or "..." are ordinary segments and stay.
// A drive ("C:" at the very start) is dropped as well, with the "/" behind
// it, as often as one is there; a ":" anywhere else stays.
// When nothing else is left the name is empty, and the archiver takes the
// file for a failed file (kErrNoNameLeft).
std::string StoredName(const std::string& path, const std::string& base, TStorePath mode);
// StoredName with a base folder ResolveBaseFolder has given already.
std::string StoredNameUnder(const std::string& path, const std::string& baseFolder, TStorePath mode);

// The UTF-8 form of a stored name that readers showing Unicode get beside
// the CP866 bytes: `utf8Name` (the same name in the file system's encoding)
// when it is valid UTF-8, otherwise `storedName` decoded from CP866. Empty
// when that form is plain ASCII, since the stored bytes then say it all.
std::string Utf8NameOf(const std::string& storedName, const std::string& utf8Name);

// The bytes a name in the file system's encoding is stored as: CP866, or
// UTF-8; a character CP866 lacks, or a byte that is no part of well-formed
// UTF-8, becomes "_".
std::string EncodeStoredName(const std::string& utf8Name, TNameEncoding encoding);

// A stored name as UTF-8 text for messages and masks: as it stands when
// `flags` has the UTF-8 bit, decoded from CP866 otherwise.
std::string ShownName(const std::string& storedName, std::uint16_t flags);

}  // namespace varnock
