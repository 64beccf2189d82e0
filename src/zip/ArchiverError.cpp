// Code table, message table and the text of the component's errors.
#include "zip/ArchiverError.h"

#include <cstdio>

#include "platform/Text.h"

namespace varnock {
namespace {

// Message table; index 0 stands for every code the table does not map.
constexpr const char* kMessages[] = {
    "Unknown error",
    "Invalid compression mode. Mode must be in [0-9] range",
    "Invalid size or check sum of file",
    "File name is blank. Specify appropriate file name",
    "Archive is not open",
    "Index out of bounds",
    "Cannot create output file. Probably file is locked by another process. FileName = '%s'.",
    "Cannot proceed when update is not ended. Preceding EndUpdate call is required.",
    "File is open in read-only mode",
    "Cannot open file \"%s\"",
    "Invalid compressed size, rfs.size = %d, count = %d",
    "Cannot compress file '%s'. Zip64 mode is not enabled",
    "Write to stream error",
    "File \"%s\" would replace \"%s\", packed before under the same name \"%s\"",
    "File \"%s\" changed while it was packed",
    "File \"%s\" cannot be stored: nothing is left of its name without its drive, \".\" and \"..\"",
};

struct CodeRow {
  int nativeError;
  int messageIndex;
};

// Searched from the first row; codes of features this program never uses
// are not mapped and fall back to index 0.
constexpr CodeRow kCodes[] = {
    {kErrInvalidCompressionMode, 1}, {kErrBadSizeOrCrc, 2},       {kErrBlankFileName, 3},    {kErrArchiveNotOpen, 4},
    {kErrIndexOutOfBounds, 5},       {kErrCannotCreateOutput, 6}, {kErrUpdateNotEnded, 7},   {kErrReadOnly, 8},
    {kErrCannotOpenFile, 9},         {kErrReadCountMismatch, 10}, {kErrNeedsZip64Sizes, 11}, {kErrNeedsZip64Offset, 11},
    {kErrStreamWrite, 12},           {kErrNameTaken, 13},         {kErrSourceChanged, 14},   {kErrNoNameLeft, 15},
};

std::string BuildText(int nativeError, const std::vector<std::string>& args, const std::string& componentName) {
  std::string text = FormatMessage(MessageText(MessageIndexFor(nativeError)), args);
  if (!componentName.empty()) text = componentName + ": " + text;
  char code[32];
  std::snprintf(code, sizeof code, "%05d", nativeError);
  return text + " - Native error: " + code;
}

constexpr const char* kMaybeDiskFull = "possibly disk is full";

// The cause of a failed file when the error or the system names one;
// nullptr where a full disk is as likely as anything.
const char* KnownCause(const EArchiverError& error) {
  switch (error.NativeError()) {
    case kErrNameTaken: return "two files would get the same name";
    case kErrNoNameLeft: return "its name is only a drive, \".\" or \"..\"";
    // A file read short of the size it had when it was opened was cut
    // behind the reader.
    case kErrSourceChanged:
    case kErrReadCountMismatch: return "the file changed while it was packed";
    default: break;
  }
  switch (error.Cause().fault) {
    case Fault::kLocked: return "the file is in use by another program";
    case Fault::kAccessDenied: return "permission denied";
    case Fault::kNotFound: return "the file does not exist";
    case Fault::kNotAFolder: return "a part of its path is a file, not a folder";
    case Fault::kIsFolder: return "it is a folder";
    case Fault::kNotRegular: return "it is not a regular file";
    case Fault::kNameTooLong: return "the name is too long";
    case Fault::kTooLarge: return "the file is too large";
    case Fault::kIo: return "the device reported an input/output error";
    default: return nullptr;
  }
}

}  // namespace

int MessageIndexFor(int nativeError) {
  for (const CodeRow& row : kCodes)
    if (row.nativeError == nativeError) return row.messageIndex;
  return 0;
}

const char* MessageText(int messageIndex) {
  constexpr int count = static_cast<int>(sizeof kMessages / sizeof kMessages[0]);
  return messageIndex >= 0 && messageIndex < count ? kMessages[messageIndex] : kMessages[0];
}

std::string FormatMessage(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
        next < args.size()) {
      out += args[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

EArchiverError::EArchiverError(int nativeError, const std::vector<std::string>& args, const std::string& componentName,
                               OsError cause)
    // The names it holds go to a terminal or a box as they stand.
    : std::runtime_error(EscapeControlCharacters(BuildText(nativeError, args, componentName))),
      nativeError_(nativeError),
      errorCode_(MessageIndexFor(nativeError)),
      cause_(cause) {}

EInvalidMask::EInvalidMask(const std::string& mask, int position)
    : std::runtime_error("'" + mask + "' is an invalid mask at (" + std::to_string(position) + ")") {}

std::string FailureCause(const EArchiverError& error) {
  const char* known = KnownCause(error);
  return known != nullptr ? known : kMaybeDiskFull;
}

std::string FailedFileQuestion(const EArchiverError& error) {
  const char* known = KnownCause(error);
  // The words every version has said when nothing better is known.
  if (known == nullptr) return FormatMessage("%s. File processing error, %s", {error.what(), kMaybeDiskFull});
  return FormatMessage("%s. File processing error: %s", {error.what(), known});
}

}  // namespace varnock
