// Shared helpers of the archive tests: an independent record parser and the
// outside readers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/FailingFileLayer.h"
#include "support/NoiseBytes.h"
#include "support/TempDir.h"

namespace varnock::test {

// A fresh folder under the temporary folder, removed with everything in it.
using testing::TempDir;

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Deterministic text-like bytes (compressible, not trivially so).
std::string TextLike(size_t size, unsigned seed = 1);
// Deterministic bytes deflate cannot shrink.
using testing::NoiseBytes;
// Names of the files in a folder.
std::vector<std::string> FolderNames(const std::string& folder);

// One entry as an independent walk of the archive bytes sees it.
struct ParsedEntry {
  std::uint64_t localOffset = 0;
  std::vector<std::uint8_t> local;    // 30 bytes
  std::vector<std::uint8_t> central;  // 46 bytes
  std::string name;                   // from the central header
  std::string localName;
  std::string extra;  // the central header's extra fields
  std::string localExtra;
  std::uint16_t method = 0;
  std::uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0, externalAttributes = 0;
  std::uint16_t dosTime = 0, dosDate = 0;
  std::string data;  // the compressed bytes
};

struct ParsedArchive {
  std::vector<ParsedEntry> entries;
  std::uint64_t centralOffset = 0, centralSize = 0, endOffset = 0;
  std::uint16_t entriesOnDisk = 0, entriesTotal = 0;
  size_t localHeaderCount = 0, centralHeaderCount = 0, endRecordCount = 0;
};

// Parses with its own code (not the component's); fails the test on any
// inconsistency it cannot step over.
ParsedArchive ParseArchive(const std::string& bytes);
std::uint16_t Le16(const std::uint8_t* p);
std::uint32_t Le32(const std::uint8_t* p);

// Raw inflate of exactly `data`: the bytes, or nothing when the stream is
// broken, does not end, or has bytes after its end.
bool InflateRawExact(const std::string& data, std::string& out);

// Runs Python's zipfile (testzip, then every entry's bytes), unzip -t, 7z t
// and bsdtar -xOf on the archive; each must accept it without a warning and
// give exactly `entries` (stored name as the archive holds it -> bytes), in
// order. Every entry's flags must be `flags` (0, or the UTF-8 flag 0x0800);
// an entry carries the Zip64 field exactly when a size or its offset needs
// it; besides, one with the UTF-8 flag may carry no extra field, one without
// it none but the one with its UTF-8 name, and that must belong to its
// stored name.
// Adds a test failure naming the reader otherwise.
void ExpectReadersAccept(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries,
                         std::uint16_t flags = 0);

// Lists `archive` with unzip -l, unzip -t, 7z l -slt and bsdtar -tf in a
// UTF-8 locale; each must show exactly `shown` (UTF-8 names), bsdtar in order.
void ExpectReadersShow(const std::string& archive, const std::vector<std::string>& shown);

// What the Python `script` prints with the archive as its argument; a
// test failure when it does not run through.
std::string PythonOutput(const std::string& script, const std::string& archive);

// Flips the byte at `offset` of the file `path` (XOR 0x55).
void FlipByte(const std::string& path, std::uint64_t offset);

}  // namespace varnock::test
