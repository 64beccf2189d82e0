// The independent record walk of the archive tests, and the cases they
// hand to the outside readers.
#include "support/ZipReadBack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/SystemFiles.h"
#include "support/TempDir.h"
#include "support/ZipReaders.h"

namespace varnock::test {

// Replaces any file at `path`, throws when writing fails, and hides a dot-named file on Windows.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // close flushes first, so a failure writing the last bytes also reaches this check.
  if (!out) throw std::runtime_error("cannot write " + path);
  HideIfDotName(path);
}

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Same text for the same size and seed, built from a fixed word list, so unlike NoiseBytes it
// compresses well.
std::string TextLike(size_t size, unsigned seed) {
  static const char* const kWords[] = {"release", "notes", "installer", "patch", "the",  "of",     "library", "version",
                                       "0x1F",    "{A}",   "keygen",    "crack", "team", "greets", "\r\n"};
  std::string out;
  out.reserve(size + 16);
  unsigned state = seed * 2654435761u + 1;
  while (out.size() < size) {
    // Each step picks a word from bits 16 up (modulo 15, the list's length), then a separator: a
    // space when bit 8 is set, else a letter from bits 24 up.
    state = state * 1103515245u + 12345u;
    out += kWords[(state >> 16) % 15];
    out += (state & 0x100) ? ' ' : static_cast<char>('a' + (state >> 24) % 26);
  }
  // The last word usually overshoots, so the text is cut back to exactly `size` bytes.
  out.resize(size);
  return out;
}

// Names come in the order the directory iterator yields them, which std::filesystem leaves
// unspecified.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder)))
    names.push_back(Utf8Of(entry.path().filename()));
  return names;
}

// XOR with 0x55 always changes the byte, flipping four bits; an offset past the end fails the test
// and writes nothing.
void FlipByte(const std::string& path, std::uint64_t offset) {
  const std::string bytes = ReadAt(path, offset, 1);
  ASSERT_EQ(bytes.size(), 1u) << path;
  WriteAt(path, offset, std::string(1, static_cast<char>(bytes[0] ^ 0x55)));
}

// Returns fewer than `count` bytes when the file ends first, and none when it cannot be opened or
// the offset lies past its end.
std::string ReadAt(const std::string& path, std::uint64_t offset, size_t count) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

void WriteAt(const std::string& path, std::uint64_t offset, const std::string& bytes) {
  // in|out opens without truncating, so only the bytes at `offset` change; a missing file is not
  // created and the check below fails.
  std::fstream file(Utf8Path(path), std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(file.good()) << "cannot write at " << offset << " of " << path;
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, started from all ones and inverted at
// the end; empty input gives 0.
std::uint32_t Crc32Of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only after shifting out a 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Two lowercase digits per byte, high nibble first: byte 0x3C becomes "3c".
std::string HexOf(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads the end record from the last 22 bytes, so it expects no archive comment, then follows the
// central directory into each local header, failing the test on any layout it cannot follow.
ParsedArchive ParseArchive(const std::string& bytes) {
  ParsedArchive archive;
  const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 22) {
    ADD_FAILURE() << "archive shorter than an end record";
    return archive;
  }
  archive.endOffset = bytes.size() - 22;
  const std::uint8_t* end = b + archive.endOffset;
  EXPECT_EQ(Le32(end), 0x06054b50u) << "no end record in the last 22 bytes";
  EXPECT_EQ(Le16(end + 4), 0);
  EXPECT_EQ(Le16(end + 6), 0);
  archive.entriesOnDisk = Le16(end + 8);
  archive.entriesTotal = Le16(end + 10);
  archive.centralSize = Le32(end + 12);
  archive.centralOffset = Le32(end + 16);
  EXPECT_EQ(Le16(end + 20), 0) << "comment length";
  EXPECT_EQ(archive.centralOffset + archive.centralSize, archive.endOffset);
  // Counts each signature in every 4-byte window, stored data included.
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    const std::uint32_t sig = Le32(b + i);
    archive.localHeaderCount += sig == 0x04034b50u;
    archive.centralHeaderCount += sig == 0x02014b50u;
    archive.endRecordCount += sig == 0x06054b50u;
  }
  size_t at = archive.centralOffset;
  // Each central header is 46 fixed bytes, then name, extra field and comment; name and extra are
  // copied, the comment only skipped.
  for (int n = 0; n < archive.entriesTotal; ++n) {
    if (at + 46 > archive.endOffset) {
      ADD_FAILURE() << "central directory too short";
      break;
    }
    ParsedEntry e;
    e.central.assign(b + at, b + at + 46);
    EXPECT_EQ(Le32(b + at), 0x02014b50u);
    e.method = Le16(b + at + 10);
    e.dosTime = Le16(b + at + 12);
    e.dosDate = Le16(b + at + 14);
    e.crc = Le32(b + at + 16);
    e.compressedSize = Le32(b + at + 20);
    e.uncompressedSize = Le32(b + at + 24);
    const std::uint16_t nameLength = Le16(b + at + 28);
    const std::uint16_t extra = Le16(b + at + 30);
    const std::uint16_t comment = Le16(b + at + 32);
    e.externalAttributes = Le32(b + at + 38);
    e.localOffset = Le32(b + at + 42);
    e.name.assign(bytes, at + 46, nameLength);
    e.extra.assign(bytes, at + 46 + nameLength, extra);
    at += 46 + nameLength + extra + comment;
    // A local header is 30 fixed bytes; its own name and extra lengths, read at 26 and 28, set
    // where the data starts, so a local name differing from the central one is seen.
    if (e.localOffset + 30 > bytes.size()) {
      ADD_FAILURE() << "local header outside the archive";
      break;
    }
    const std::uint8_t* local = b + e.localOffset;
    e.local.assign(local, local + 30);
    const std::uint16_t localNameLength = Le16(local + 26);
    const std::uint16_t localExtra = Le16(local + 28);
    e.localName.assign(bytes, e.localOffset + 30, localNameLength);
    e.localExtra.assign(bytes, e.localOffset + 30 + localNameLength, localExtra);
    const size_t dataAt = e.localOffset + 30 + localNameLength + localExtra;
    if (dataAt + e.compressedSize > bytes.size()) {
      ADD_FAILURE() << "entry data outside the archive";
      break;
    }
    e.data.assign(bytes, dataAt, e.compressedSize);
    archive.entries.push_back(std::move(e));
  }
  // After the walk, `at` must land exactly on the end record.
  EXPECT_EQ(at, archive.endOffset) << "central directory size";
  return archive;
}

// True only for one complete raw deflate stream with no bytes after it; `out` keeps what was
// inflated either way.
bool InflateRawExact(const std::string& data, std::string& out) {
  z_stream z{};
  // A negative window size makes zlib take raw deflate, with no zlib header or trailer, as archive
  // entries store it.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::string input = data;
  z.next_in = reinterpret_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  out.clear();
  char buffer[65536];
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    // Input used up before the stream ends: inflate can make no progress, so the loop stops and
    // the result stays unsuccessful.
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  const bool ok = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

namespace {

// Quotes without escaping; the texts given are hex digits, fixed check names and generated file
// names.
std::string JsonText(const std::string& text) { return "\"" + text + "\""; }

// Writes `entries` into the case folder, each entry's bytes a file of
// its own, as the manifest's list of [name hex, file].
std::string EntriesJson(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string json = "[";
  for (size_t i = 0; i < entries.size(); ++i) {
    // Entry i's bytes go to file "e<i>" and its name goes in as hex, so entry ("a", bytes) at
    // index 0 becomes ["61", "e0"].
    const std::string file = "e" + std::to_string(i);
    WriteBytes(Utf8Of(Utf8Path(folder) / file), entries[i].second);
    json += (i ? ", [" : "[") + JsonText(HexOf(entries[i].first)) + ", " + JsonText(file) + "]";
  }
  return json + "]";
}

std::string JsonList(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (size_t i = 0; i < texts.size(); ++i) json += (i ? ", " : "") + JsonText(texts[i]);
  return json + "]";
}

// Hands one case to the outside readers: `fields` (the manifest's own,
// after "check") are written by `describe` once the folder is known.
template <typename Describe>
void CheckWithReaders(const char* check, const std::string& archive, Describe describe) {
  std::unique_ptr<TempDir> scratch;
  const std::string folder = ReaderCaseFolder(scratch);
  // An empty folder from ReaderCaseFolder makes this check return without doing anything.
  if (folder.empty()) return;
  std::string manifest = "{\"check\": " + JsonText(check);
  if (!archive.empty())
    manifest += ", \"archive\": " + JsonText(HexOf(ArchiveForReaders(archive, folder, "archive.zip")));
  // `describe` runs once the folder is known and may write more files there before the manifest is
  // written and read.
  manifest += describe(folder) + "}\n";
  WriteBytes(Utf8Of(Utf8Path(folder) / "manifest.json"), manifest);
  ReadCase(folder);
}

}  // namespace

// Flags are written in decimal: flags 8 with one entry named "a" adds , "flags": 8, "entries":
// [["61", "e0"]].
void ExpectReadersAccept(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries,
                         std::uint16_t flags) {
  CheckWithReaders("accept", archive, [&](const std::string& folder) {
    return ", \"flags\": " + std::to_string(flags) + ", \"entries\": " + EntriesJson(folder, entries);
  });
}

void ExpectReadersShow(const std::string& archive, const std::vector<std::string>& shown) {
  CheckWithReaders("show", archive, [&](const std::string&) {
    std::vector<std::string> hex;
    hex.reserve(shown.size());
    for (const std::string& name : shown) hex.push_back(HexOf(name));
    return ", \"shown\": " + JsonList(hex);
  });
}

void ExpectArchiveHolds(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
  CheckWithReaders("holds", archive,
                   [&](const std::string& folder) { return ", \"entries\": " + EntriesJson(folder, entries); });
}

void ExpectPythonPrints(const std::string& script, const std::vector<std::string>& archives,
                        const std::vector<std::string>& accepted) {
  // No archive is passed, so the manifest has no "archive" field; each archive goes through
  // ArchiveForReaders as "<i>.zip" and is listed as hex.
  CheckWithReaders("python", "", [&](const std::string& folder) {
    WriteBytes(Utf8Of(Utf8Path(folder) / "script.py"), script);
    std::vector<std::string> named;
    named.reserve(archives.size());
    for (size_t i = 0; i < archives.size(); ++i)
      named.push_back(HexOf(ArchiveForReaders(archives[i], folder, std::to_string(i) + ".zip")));
    std::vector<std::string> hex;
    hex.reserve(accepted.size());
    for (const std::string& output : accepted) hex.push_back(HexOf(output));
    return ", \"script\": \"script.py\", \"archives\": " + JsonList(named) + ", \"accepted\": " + JsonList(hex);
  });
}

}  // namespace varnock::test
