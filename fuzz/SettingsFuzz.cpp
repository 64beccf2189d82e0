// The settings file as the window reads it at start and writes it at close:
// any bytes read, the values kept within their ranges, then written over
// that same file and read back unchanged.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "release/Settings.h"

using namespace varnock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string& folder = fuzz::ScratchFolder();
  const std::string path = folder + "/varnock.ini";
  fuzz::PutFile(path, std::string(reinterpret_cast<const char*>(data), size));

  const StoredSettings read = ReadSettings(path);
  FUZZ_CHECK(read.charsetItem >= -1 && read.charsetItem <= 1, "a charset item outside -1..1");
  // One character of the file's page, kept as UTF-8: up to three bytes.
  FUZZ_CHECK(read.insteadSpace == FirstUtf8Character(read.insteadSpace), "more than one character instead of a space");
  FUZZ_CHECK(read.insteadSpace.find_first_of("\r\n") == std::string::npos, "a line break instead of a space");

  try {
    WriteSettings(path, read);
  } catch (const FileError& e) {
    FUZZ_CHECK(false, e.what());
  }
  FUZZ_CHECK(std::distance(std::filesystem::directory_iterator(folder), {}) == 1, "a temporary file was left");
  // The next start must find the window as this one left it.
  const StoredSettings again = ReadSettings(path);
  FUZZ_CHECK(again.charsetItem == read.charsetItem, "the charset did not survive a close");
  FUZZ_CHECK(again.top == read.top && again.left == read.left, "the position did not survive a close");
  FUZZ_CHECK(again.insteadSpace == read.insteadSpace, "the character instead of a space did not survive a close");
  FUZZ_CHECK(again.releaseLowerCase == read.releaseLowerCase, "the lower-case option did not survive a close");
  return 0;
}
