// Reads an archive back with Python's zipfile, a reader that shares no code
// with ours, and compares names, bytes and CRCs with what was packed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace varnock::testing {

// CRC-32 (IEEE, reflected), written out here so the check does not lean on
// the library the archiver uses.
inline std::uint32_t Crc32Of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string HexOf(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// What a shell command prints on stdout and stderr; false in `ok` (when
// given) if it could not run or exited with a failure.
inline std::string CommandOutput(const std::string& command, bool* ok = nullptr) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    if (ok) *ok = false;
    return "cannot run: " + command;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (ok) *ok = status == 0;
  return output;
}

// Every entry of `archive`, in order: "<name hex> <stored CRC> <bytes hex>",
// after zipfile's own test of every entry passed; the reader's complaint
// otherwise.
inline std::string PythonListing(const std::string& archive) {
  TempDir work;
  work.Write("list.py",
             "import sys, zipfile, warnings\n"
             "warnings.simplefilter('error')\n"
             "z = zipfile.ZipFile(sys.argv[1])\n"
             "bad = z.testzip()\n"
             "if bad is not None:\n"
             "    sys.exit('testzip failed at ' + bad)\n"
             "for i in z.infolist():\n"
             "    print(i.orig_filename.encode('cp437').hex(), i.CRC, z.read(i).hex())\n");
  bool ok = false;
  const std::string output = CommandOutput("python3 '" + work.File("list.py") + "' '" + archive + "'", &ok);
  return ok ? output : "python3 zipfile failed: " + output;
}

// Expects exactly `entries` (stored name -> bytes), in this order.
inline void ExpectArchiveHolds(const std::string& archive,
                               const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string expected;
  for (const auto& [name, bytes] : entries)
    expected += HexOf(name) + " " + std::to_string(Crc32Of(bytes)) + " " + HexOf(bytes) + "\n";
  EXPECT_EQ(PythonListing(archive), expected) << archive;
}

}  // namespace varnock::testing
