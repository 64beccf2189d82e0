// The failures the operating system reports, in the program's own terms:
// what went wrong, for the code that decides what to do next, and the
// system's own number, for the reason shown to the user in its words.
#pragma once

#include <cstdint>
#include <string>

namespace varnock {

enum class Fault : std::uint8_t {
  kNone,
  kNotFound,        // no such file or folder
  kNotAFolder,      // a part of the path is a file
  kIsFolder,        // a folder where a file was wanted
  kExists,          // the name is taken
  kAccessDenied,    // permissions, attributes or the folder refuse it
  kReadOnlyVolume,  // the whole volume takes no writes
  kNoSpace,         // the disk is full
  kNameTooLong,     // a name or the path is longer than the system takes
  kLocked,          // another holds the file or its lock
  kInterrupted,     // a signal came first; the call may be made again
  kNotRegular,      // a pipe, a device or a socket
  kTooLarge,        // past what the file or the program takes
  kInvalid,         // an argument the call cannot take
  kUnsupported,     // the file system cannot do it
  kIo,              // the device failed
  kOther,
};

struct OsError {
  Fault fault = Fault::kNone;
  // errno on POSIX, GetLastError's value on Windows; 0 where the program
  // itself found the fault.
  std::int32_t code = 0;
  explicit operator bool() const { return fault != Fault::kNone; }
  bool operator==(const OsError&) const = default;
};

// The failure of the system call just made on this thread.
OsError LastOsError();
// The failure the system reports for `fault`, with its own number: what a
// layer that fails on purpose gives, so that its messages read as the real
// ones do.
OsError OsErrorFor(Fault fault);
// The system's reason for a failure, ending in '.', as messages append it.
std::string SystemReason(const OsError& error);
inline std::string SystemReason(Fault fault) { return SystemReason(OsErrorFor(fault)); }

}  // namespace varnock
