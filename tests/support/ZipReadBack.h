// Reads archives back without the archive component: an independent walk of
// the records, and outside readers (Python's zipfile, unzip, 7z, bsdtar)
// that share no code with ours. Failures are reported as test failures.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnock::test {

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Deterministic text-like bytes (compressible, not trivially so).
std::string TextLike(size_t size, unsigned seed = 1);
// Names of the files in a folder.
std::vector<std::string> FolderNames(const std::string& folder);
// Flips the byte at `offset` of the file `path` (XOR 0x55).
void FlipByte(const std::string& path, std::uint64_t offset);
// Up to `count` bytes of the file from `offset` (fewer past its end).
std::string ReadAt(const std::string& path, std::uint64_t offset, size_t count);
// Overwrites the bytes from `offset` of an existing file.
void WriteAt(const std::string& path, std::uint64_t offset, const std::string& bytes);

// CRC-32 (IEEE, reflected), written out here so the check does not lean on
// the library the archiver uses.
std::uint32_t Crc32Of(const std::string& bytes);
std::string HexOf(const std::string& bytes);
std::uint16_t Le16(const std::uint8_t* p);
std::uint32_t Le32(const std::uint8_t* p);

// What the shell command prints on stdout (stderr too where the command sends
// it there with 2>&1), with its exit status in `status` when given: -1 when
// it could not run or did not exit. POSIX only: the tests that run a
// command of their own are compiled there alone.
std::string CommandOutput(const std::string& command, int* status = nullptr);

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

// Raw inflate of exactly `data`: the bytes, or nothing when the stream is
// broken, does not end, or has bytes after its end.
bool InflateRawExact(const std::string& data, std::string& out);

// The outside readers below run at once on POSIX. On Windows, where they
// cannot, each check leaves its archive and what it expects in a folder of
// $VARNOCK_READBACK_DIR, for scripts/readback-check.sh to read on Linux
// after the run (nothing without the variable).

// Expects the Python `script`, run with `archives` as its arguments, to run
// through and print (stdout and stderr) one of `accepted`.
void ExpectPythonPrints(const std::string& script, const std::vector<std::string>& archives,
                        const std::vector<std::string>& accepted);

// Expects Python's zipfile to pass its own test of every entry of `archive`
// and to read exactly `entries` (stored name -> bytes), in this order, each
// with the CRC of its bytes.
void ExpectArchiveHolds(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries);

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

}  // namespace varnock::test
