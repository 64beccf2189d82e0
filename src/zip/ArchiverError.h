// Errors of the archive component: its own error with native code and
// message index, the compression library's error and the mask matcher's.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/OsError.h"

namespace varnock {

// Native codes this program reaches.
enum NativeCode : int {
  kErrInvalidCompressionMode = 5,
  kErrBadSizeOrCrc = 8,
  kErrBlankFileName = 10,
  kErrArchiveNotOpen = 13,
  kErrIndexOutOfBounds = 16,
  kErrCannotCreateOutput = 19,
  kErrUpdateNotEnded = 26,
  kErrReadOnly = 32,
  kErrCannotOpenFile = 33,
  kErrReadCountMismatch = 34,
  kErrNeedsZip64Sizes = 41,
  kErrNeedsZip64Offset = 43,
  kErrStreamWrite = 46,
  // Two different files of one packing would be stored under one name.
  kErrNameTaken = 60,
  // A file was written to while it was read for its entry.
  kErrSourceChanged = 61,
  // A file whose name is only a drive ("C:"), "." or ".." (a POSIX name
  // may hold "\..\"): nothing is left to store.
  kErrNoNameLeft = 62,
};

// The component's error. Its text is the table message for the native code
// (index 0, "Unknown error", for a code outside the table), formatted with
// `args` in order for "%s"/"%d", prefixed "<component>: " when a component
// name is given, and followed by " - Native error: " and the code as five
// digits. `cause` is what the system reported when a system call was the
// reason (none when the component found the fault itself).
class EArchiverError : public std::runtime_error {
 public:
  EArchiverError(int nativeError, const std::vector<std::string>& args = {}, const std::string& componentName = {},
                 OsError cause = {});
  int NativeError() const { return nativeError_; }
  // Index into the message table.
  int ErrorCode() const { return errorCode_; }
  const OsError& Cause() const { return cause_; }

 private:
  int nativeError_;
  int errorCode_;
  OsError cause_;
};

// Message index for a native code: first matching row of the code table, 0 if none.
int MessageIndexFor(int nativeError);
// Message text for an index; "Unknown error" outside the table.
const char* MessageText(int messageIndex);
// Replaces "%s" and "%d" in order with `args`; extra placeholders stay.
std::string FormatMessage(const std::string& pattern, const std::vector<std::string>& args);

// Why the component could not process a file, as far as it is known: from
// the error's own code (a name two files would share, a file that changed
// while it was read) or from what the system reported ("permission
// denied", "the file is in use by another program", "the file does not
// exist" ...). "possibly disk is full" where the disk may be the reason:
// a write that failed, no space, or nothing known.
std::string FailureCause(const EArchiverError& error);

// What a person is asked, or told, about a file the component could not
// process: "<error text>. File processing error, possibly disk is full", or
// "<error text>. File processing error: <cause>" when the cause is known.
std::string FailedFileQuestion(const EArchiverError& error);

// The compression library failed in a way that is not the data's fault.
class ECompressionError : public std::runtime_error {
 public:
  ECompressionError() : std::runtime_error("error") {}
};

// A file mask that cannot be parsed: "'%s' is an invalid mask at (%d)".
class EInvalidMask : public std::runtime_error {
 public:
  EInvalidMask(const std::string& mask, int position);
};

}  // namespace varnock
