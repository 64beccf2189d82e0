// The archive test pass on damaged archives: entries written by the
// component, then bytes of their data flipped, cut or extended, then the
// test pass. Every damaged entry must be reported through the failure
// protocol, every intact one must pass, and no temporary file may stay.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "zip/ZipArchiver.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

enum class Damage { Flip, Cut, Extend, Truncate };

struct Edit {
  Damage kind;
  size_t at;  // absolute position in the file as written
  size_t count;
  std::string bytes;
};

std::uint16_t Get16(const std::string& file, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(file[at]) |
                                    (static_cast<unsigned char>(file[at + 1]) << 8));
}

// Decodes an entry the way any reader would, independently of the
// component: the data must be exactly the original bytes, and a deflate
// stream must end exactly where the recorded size says.
bool Intact(const std::string& file, const TDirItem& item, const std::string& original) {
  const size_t local = item.header.localHeaderOffset;
  if (file.size() < local + kLocalHeaderSize) return false;
  const size_t start = local + kLocalHeaderSize + Get16(file, local + 26) + Get16(file, local + 28);
  const size_t length = item.header.compressedSize;
  if (file.size() < start || file.size() - start < length) return false;
  const std::string data = file.substr(start, length);
  if (item.header.method == kMethodStored) return data == original;

  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::string out(original.size() + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  const size_t produced = out.size() - z.avail_out;
  const bool ended = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return ended && out.substr(0, produced) == original;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const int mode = in.Byte() % 10;
  const size_t count = 1 + in.Byte() % 3;
  const int policy = in.Byte() % 3;  // ignore, retry once, abort
  std::vector<std::string> contents;
  for (size_t i = 0; i < count; ++i) contents.push_back(in.Text());

  const std::string folder = fuzz::ScratchFolder();
  const std::string sources = folder + "/src";
  const std::string temps = folder + "/tmp";
  std::filesystem::create_directories(sources);
  std::filesystem::create_directories(temps);
  const std::string archivePath = folder + "/a.zip";

  TZipArchiver zip;
  zip.SetCompressionMode(mode);
  zip.Options().FlushBuffers = false;  // what is fuzzed is the reading
  zip.SetTempDir(temps);
  zip.SetFileName(archivePath);
  zip.Open(kOpenCreate);
  zip.SetBaseDir(sources);
  for (size_t i = 0; i < count; ++i) {
    const std::string source = sources + "/e" + std::to_string(i);
    fuzz::PutFile(source, contents[i]);
    zip.AddByMask(source, 47, "");
  }
  const TDirArray entries = zip.Entries();
  FUZZ_CHECK(entries.size() == count, "an entry was not added");

  // Damage chosen against the layout as written, applied from the back so
  // every position still means what it meant.
  std::string file = fuzz::GetFile(zip.WorkingPath());
  std::vector<Edit> edits;
  while (!in.Empty() && edits.size() < 8) {
    const auto kind = static_cast<Damage>(in.Byte() % 4);
    const TDirItem& item = entries[in.Byte() % count];
    const size_t local = item.header.localHeaderOffset;
    const size_t start = local + kLocalHeaderSize + item.header.nameLength;
    const size_t length = item.header.compressedSize;
    const size_t offset = static_cast<size_t>(in.Byte()) | (static_cast<size_t>(in.Byte()) << 8);
    const std::uint8_t param = in.Byte();
    switch (kind) {
      case Damage::Flip:
        if (length > 0) edits.push_back({kind, start + offset % length, 1, std::string(1, param ? param : '\x80')});
        break;
      case Damage::Cut:
        if (length > 0) {
          const size_t at = offset % length;
          edits.push_back({kind, start + at, std::min<size_t>(1 + param % 16, length - at), {}});
        }
        break;
      case Damage::Extend: edits.push_back({kind, start + offset % (length + 1), 0, in.Text()}); break;
      case Damage::Truncate: edits.push_back({kind, start + offset % (length + 1), 0, {}}); break;
    }
  }
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
  for (const Edit& edit : edits) {
    if (edit.at > file.size()) continue;
    switch (edit.kind) {
      case Damage::Flip:
        if (edit.at < file.size()) file[edit.at] = static_cast<char>(file[edit.at] ^ edit.bytes[0]);
        break;
      case Damage::Cut: file.erase(edit.at, edit.count); break;
      case Damage::Extend: file.insert(edit.at, edit.bytes); break;
      case Damage::Truncate: file.resize(edit.at); break;
    }
  }
  // Same file, new bytes: the component's open handle sees them.
  fuzz::PutFile(zip.WorkingPath(), file);

  std::vector<size_t> reported;
  bool retried = false;
  zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation operation, int native, int,
                                 const std::string&, TFailureAction& action) {
    FUZZ_CHECK(operation == poTest, "a failure reported for another operation");
    FUZZ_CHECK(native == kErrBadSizeOrCrc, "a damaged entry reported with another error");
    const size_t index = static_cast<size_t>(std::stoul(name.substr(1)));
    if (policy == 1 && !retried) {
      retried = true;
      action = fxaRetry;
      return;
    }
    reported.push_back(index);
    action = policy == 2 ? fxaAbort : fxaIgnore;
  };
  try {
    zip.TestByMask("*.*", 63, "");
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, e.what());
  }
  zip.Close();
  FUZZ_CHECK(std::filesystem::is_empty(temps), "a temporary file was left behind");

  std::vector<size_t> damaged;
  for (size_t i = 0; i < count; ++i)
    if (!Intact(file, entries[i], contents[i])) damaged.push_back(i);
  if (policy == 2 && damaged.size() > 1) damaged = {damaged.front()};  // the pass stops at the first one
  FUZZ_CHECK(reported == damaged, "the reported entries are not the damaged ones");
  return 0;
}
