// The independent record walk and the outside readers of the archive tests.
#include "support/ZipReadBack.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace varnock::test {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TextLike(size_t size, unsigned seed) {
  static const char* const kWords[] = {"release", "notes", "installer", "patch", "the",  "of",     "library", "version",
                                       "0x1F",    "{A}",   "keygen",    "crack", "team", "greets", "\r\n"};
  std::string out;
  out.reserve(size + 16);
  unsigned state = seed * 2654435761u + 1;
  while (out.size() < size) {
    state = state * 1103515245u + 12345u;
    out += kWords[(state >> 16) % 15];
    out += (state & 0x100) ? ' ' : static_cast<char>('a' + (state >> 24) % 26);
  }
  out.resize(size);
  return out;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

void FlipByte(const std::string& path, std::uint64_t offset) {
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0) << path;
  unsigned char byte = 0;
  const auto at = static_cast<off_t>(offset);
  EXPECT_EQ(::pread(fd, &byte, 1, at), 1);
  byte ^= 0x55;
  EXPECT_EQ(::pwrite(fd, &byte, 1, at), 1);
  ::close(fd);
}

std::uint32_t Crc32Of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string HexOf(const std::string& bytes) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string CommandOutput(const std::string& command, int* status) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return "cannot run: " + command;
  }
  std::string output;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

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
  for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
    const std::uint32_t sig = Le32(b + i);
    archive.localHeaderCount += sig == 0x04034b50u;
    archive.centralHeaderCount += sig == 0x02014b50u;
    archive.endRecordCount += sig == 0x06054b50u;
  }
  size_t at = archive.centralOffset;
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
  EXPECT_EQ(at, archive.endOffset) << "central directory size";
  return archive;
}

bool InflateRawExact(const std::string& data, std::string& out) {
  z_stream z{};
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
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  const bool ok = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

namespace {

// Every entry of the archive, in order: "<name hex> <stored CRC> <bytes hex>",
// after zipfile's own test of every entry passed.
constexpr const char* kPythonListing = R"(import sys, zipfile, warnings
warnings.simplefilter('error')
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
if bad is not None:
    sys.exit('testzip failed at ' + bad)
for i in z.infolist():
    print(i.orig_filename.encode('cp437').hex(), i.CRC, z.read(i).hex())
)";

constexpr const char* kPythonCheck = R"(import sys, zipfile, warnings, zlib
warnings.simplefilter('error')

UTF8_FLAG = 0x800

# The name bytes as the archive holds them: UTF-8 under the flag, else
# bytes that zipfile decoded as CP437.
def stored_bytes(info):
    if info.flag_bits & UTF8_FLAG:
        return info.orig_filename.encode('utf-8')
    return info.orig_filename.encode('cp437')

LIMIT = 0xFFFFFFFF

# The Zip64 field comes first, exactly when a value overflows its 32-bit
# field, with those values in their order; its entry needs version 4.5.
# What follows it, or None when it is wrong.
def after_zip64(info):
    x = info.extra
    want = [v for v in (info.file_size, info.compress_size, info.header_offset) if v >= LIMIT]
    if x[:2] != b'\x01\x00':
        return x if not want else None
    n = int.from_bytes(x[2:4], 'little')
    values = [int.from_bytes(x[4 + 8 * i:12 + 8 * i], 'little') for i in range(n // 8)]
    if n != 8 * len(want) or values != want or info.extract_version != 45:
        return None
    return x[4 + n:]

# The only other extra field an entry may have: version 1, the CRC-32 of the
# stored name bytes, then that name in UTF-8; a name that is UTF-8 itself
# has none.
def utf8_name_or_nothing(info):
    x = after_zip64(info)
    if x is None:
        return False
    if not x:
        return True
    if info.flag_bits & UTF8_FLAG:
        return False
    if len(x) < 9 or x[:2] != b'\x75\x70' or int.from_bytes(x[2:4], 'little') != len(x) - 4 or x[4] != 1:
        return False
    if int.from_bytes(x[5:9], 'little') != zlib.crc32(stored_bytes(info)):
        return False
    try:
        x[9:].decode('utf-8')
    except UnicodeDecodeError:
        return False
    return True

z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
if bad is not None:
    sys.exit('testzip failed at ' + bad)
infos = z.infolist()
flags = int(sys.argv[2])
pairs = sys.argv[3:]
if len(infos) != len(pairs):
    sys.exit('%d entries, expected %d' % (len(infos), len(pairs)))
for info, pair in zip(infos, pairs):
    name, path = pair.split('=', 1)
    if stored_bytes(info).hex() != name:
        sys.exit('name ' + repr(info.orig_filename))
    if info.flag_bits != flags or not utf8_name_or_nothing(info):
        sys.exit('flags or extra field on ' + info.orig_filename)
    if z.read(info) != open(path, 'rb').read():
        sys.exit('bytes differ in ' + info.orig_filename)
)";

}  // namespace

void ExpectReadersAccept(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries,
                         std::uint16_t flags) {
  TempDir work;
  const std::string quoted = "'" + archive + "'";
  std::string output;
  int status = 0;

  WriteBytes(work / "check.py", kPythonCheck);
  std::string command = "python3 '" + (work / "check.py") + "' " + quoted + " " + std::to_string(flags);
  std::string all;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string path = work / ("e" + std::to_string(i));
    WriteBytes(path, entries[i].second);
    command += " " + HexOf(entries[i].first) + "='" + path + "'";
    all += entries[i].second;
  }
  output = CommandOutput(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << "python zipfile: " << output;

  if (entries.empty()) {
    // unzip calls every archive without entries empty, whoever wrote it.
    output = CommandOutput("unzip -t " + quoted + " 2>&1", &status);
    EXPECT_EQ(status, 1) << "unzip -t: " << output;
    EXPECT_EQ(output, "Archive:  " + archive + "\nwarning [" + archive + "]:  zipfile is empty\n");
  } else {
    output = CommandOutput("unzip -t " + quoted + " 2>&1", &status);
    EXPECT_EQ(status, 0) << "unzip -t: " << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << "unzip -t: " << output;
    EXPECT_NE(output.find("No errors detected"), std::string::npos) << "unzip -t: " << output;
  }

  output = CommandOutput("7z t " + quoted + " 2>&1", &status);
  EXPECT_EQ(status, 0) << "7z t: " << output;
  EXPECT_NE(output.find("Everything is Ok"), std::string::npos) << "7z t: " << output;
  for (const char* word : {"WARNING", "Warning", "ERROR", "Error"})
    EXPECT_EQ(output.find(word), std::string::npos) << "7z t: " << output;

  // bsdtar turns a UTF-8 name from an entry's extra field into the locale's
  // encoding and skips the entry when it cannot, so it reads in UTF-8.
  const std::string errors = work / "bsdtar.err";
  output = CommandOutput("LC_ALL=C.UTF-8 bsdtar -xOf " + quoted + " 2>'" + errors + "'", &status);
  EXPECT_EQ(status, 0) << ReadBytes(errors);
  EXPECT_EQ(ReadBytes(errors), "") << "bsdtar";
  EXPECT_TRUE(output == all) << "bsdtar -xOf gives other bytes (" << output.size() << " vs " << all.size() << ")";
}

void ExpectReadersShow(const std::string& archive, const std::vector<std::string>& shown) {
  const std::string utf8Locale = "LC_ALL=C.UTF-8 LANG=C.UTF-8 ";
  const std::string quoted = "'" + archive + "'";
  struct Listing {
    const char* command;
    const char* before;
    const char* after;
  };
  const Listing listings[] = {
      {"unzip -l", "   ", "\n"}, {"unzip -t", "testing: ", " "}, {"7z l -slt", "Path = ", "\n"}};
  for (const Listing& l : listings) {
    int status = 0;
    const std::string output = CommandOutput(utf8Locale + l.command + " " + quoted + " 2>&1", &status);
    EXPECT_EQ(status, 0) << l.command << ": " << output;
    for (const std::string& name : shown)
      EXPECT_NE(output.find(l.before + name + l.after), std::string::npos) << l.command << ": " << output;
  }
  std::string names;
  for (const std::string& name : shown) names += name + "\n";
  EXPECT_EQ(CommandOutput(utf8Locale + "bsdtar -tf " + quoted + " 2>&1"), names) << "bsdtar -tf";
}

std::string PythonOutput(const std::string& script, const std::string& archive) {
  TempDir work;
  WriteBytes(work / "script.py", script);
  int status = 0;
  const std::string output = CommandOutput("python3 '" + (work / "script.py") + "' '" + archive + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << output;
  return output;
}

void ExpectArchiveHolds(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string expected;
  for (const auto& [name, bytes] : entries)
    expected += HexOf(name) + " " + std::to_string(Crc32Of(bytes)) + " " + HexOf(bytes) + "\n";
  EXPECT_EQ(PythonOutput(kPythonListing, archive), expected) << archive;
}

}  // namespace varnock::test
