// The archive test pass on damaged archives: up to eight entries under
// names the input gives (beyond ASCII too, so that both headers carry the
// UTF-8 name field), written by the component; then bytes flipped, cut,
// inserted or the file truncated, aimed at the local headers, names, extra
// fields, data, the central directory or the end record; then the test
// pass. An entry must pass exactly when its data, found behind the name and
// extra field its local header states, decode to its bytes; every other
// entry must be reported through the failure protocol. The pass decodes in
// memory: its temporary folder cannot exist, and nothing may be left beside
// the archive.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "zip/ZipArchiver.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

namespace {

constexpr size_t kMaxEntries = 8;
constexpr size_t kMaxEdits = 8;

enum class Damage { Flip, Cut, Extend, Truncate };
// What an edit aims at; the offset is taken within that part.
enum class Part { LocalHeader, Name, Extra, Data, Central, End, Anywhere };
constexpr int kParts = 7;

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

std::uint32_t Get32(const std::string& file, size_t at) {
  return static_cast<std::uint32_t>(Get16(file, at)) | static_cast<std::uint32_t>(Get16(file, at + 2)) << 16;
}

// Where one entry's pieces lie in the file as written.
struct Layout {
  size_t local = 0;    // local header
  size_t name = 0;     // name bytes, then the extra field
  size_t extra = 0;    // extra field
  size_t data = 0;     // entry data
  size_t dataEnd = 0;  // end of the data
  size_t central = 0;  // central header
  size_t centralEnd = 0;
};

// A file name the file system takes and the adding step finds as it is:
// no separator, no mask characters, not a dot segment.
// A name every file system takes alike: what this target tries is the
// archive, not the names (another target fuzzes those). Letters of one case,
// since some systems take "A" and "a" for one file.
std::string FileNameFrom(std::string text, size_t index) {
  if (text.size() > 40) text.resize(40);
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E || std::string_view("/\\:*?\"<>|[]").find(c) != std::string_view::npos) c = '_';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Windows drops a name's trailing dots and blanks.
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "e" + std::to_string(index);
  // Nor the names of Windows's devices, with any extension.
  const std::string stem = text.substr(0, text.find('.'));
  for (const char* device : {"con", "prn", "aux", "nul", "com", "lpt"})
    if (stem.rfind(device, 0) == 0 && stem.size() <= 4) return "_" + text;
  return text;
}

// Decodes an entry's data the way any reader would, independently of the
// component: the data must be exactly the original bytes, and a deflate
// stream must end exactly where the recorded size says.
bool DataIntact(const std::string& file, const TDirItem& item, const Layout& at, const std::string& original) {
  const size_t length = item.header.compressedSize;
  if (file.size() < at.data || file.size() - at.data < length) return false;
  const std::string data = file.substr(at.data, length);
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

// Where each entry's pieces lie, read from the file as written the way a
// reader finds them; `endAt` is where the end record starts.
std::vector<Layout> LayoutAsWritten(const std::string& written, const TDirArray& entries, size_t endAt) {
  const size_t directoryAt = Get32(written, endAt + 16);
  std::vector<Layout> layout(entries.size());
  size_t central = directoryAt;
  for (size_t i = 0; i < entries.size(); ++i) {
    const CentralHeader& h = entries[i].header;
    Layout& l = layout[i];
    l.local = h.localHeaderOffset;
    l.name = l.local + kLocalHeaderSize;
    l.extra = l.name + h.nameLength;
    l.data = l.extra + Get16(written, l.local + 28);
    l.dataEnd = l.data + h.compressedSize;
    FUZZ_CHECK(Get32(written, central) == kCentralSignature, "the directory does not list the entries in order");
    l.central = central;
    l.centralEnd = central + kCentralHeaderSize + Get16(written, central + 28) + Get16(written, central + 30) +
                   Get16(written, central + 32);
    central = l.centralEnd;
  }
  FUZZ_CHECK(central == endAt, "the directory does not end where the end record starts");
  return layout;
}

// Damage chosen by the rest of the input against the layout of a file of
// `fileSize` bytes as written.
std::vector<Edit> ChooseEdits(FuzzInput& in, const std::vector<Layout>& layout, size_t endAt, size_t fileSize) {
  std::vector<Edit> edits;
  while (!in.Empty() && edits.size() < kMaxEdits) {
    const auto kind = static_cast<Damage>(in.Byte() % 4);
    const auto part = static_cast<Part>(in.Byte() % kParts);
    const Layout& l = layout[in.Byte() % layout.size()];
    const size_t offset = static_cast<size_t>(in.Byte()) | (static_cast<size_t>(in.Byte()) << 8);
    const std::uint8_t param = in.Byte();
    size_t from = 0, to = fileSize;
    switch (part) {
      case Part::LocalHeader: from = l.local, to = l.name; break;
      case Part::Name: from = l.name, to = l.extra; break;
      case Part::Extra: from = l.extra, to = l.data; break;
      case Part::Data: from = l.data, to = l.dataEnd; break;
      case Part::Central: from = l.central, to = l.centralEnd; break;
      case Part::End: from = endAt, to = fileSize; break;
      case Part::Anywhere: break;
    }
    const size_t length = to - from;
    switch (kind) {
      case Damage::Flip:
        if (length > 0)
          edits.push_back({kind, from + offset % length, 1, std::string(1, static_cast<char>(param ? param : 0x80))});
        break;
      case Damage::Cut:
        if (length > 0) {
          const size_t at = offset % length;
          edits.push_back({kind, from + at, std::min<size_t>(1 + param % 16, length - at), {}});
        }
        break;
      case Damage::Extend: edits.push_back({kind, from + offset % (length + 1), 0, in.Text()}); break;
      case Damage::Truncate: edits.push_back({kind, from + offset % (length + 1), 0, {}}); break;
    }
  }
  return edits;
}

// `file` with the edits applied from the back, so every position still
// means what it meant.
std::string Damaged(std::string file, std::vector<Edit> edits) {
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
  return file;
}

// The pass finds an entry through the directory it keeps, reads the local
// header there and skips the name and extra field its lengths state; the
// entry is damaged when the data found so do not give the original bytes.
std::vector<size_t> DamagedEntries(const std::string& file, const TDirArray& entries, const std::vector<Layout>& layout,
                                   const std::vector<std::string>& originals) {
  std::vector<size_t> damaged;
  for (size_t i = 0; i < entries.size(); ++i) {
    Layout l = layout[i];
    bool intact = file.size() >= l.local + kLocalHeaderSize;
    if (intact) {
      l.data = l.local + kLocalHeaderSize + Get16(file, l.local + 26) + Get16(file, l.local + 28);
      intact = DataIntact(file, entries[i], l, originals[i]);
    }
    if (!intact) damaged.push_back(i);
  }
  return damaged;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const int mode = in.Byte() % 10;
  const size_t wanted = 1 + in.Byte() % kMaxEntries;
  const int policy = in.Byte() % 3;  // ignore, retry once, abort
  std::vector<std::string> names, contents;
  for (size_t i = 0; i < wanted; ++i) {
    names.push_back(FileNameFrom(in.Text(), i));
    contents.push_back(in.Text());
  }

  const std::string& folder = fuzz::ScratchFolder();
  const std::string sources = folder + "/src";
  // A folder under a plain file: any temporary file the pass tried to make
  // would fail an entry with an error of its own.
  const std::string plain = folder + "/plain";
  const std::string temps = plain + "/tmp";
  const std::string archivePath = folder + "/a.zip";
  std::filesystem::remove_all(sources);
  std::filesystem::remove(archivePath);
  std::filesystem::create_directories(sources);
  fuzz::PutFile(plain, "");

  TZipArchiver zip;
  zip.SetCompressionMode(mode);
  zip.Options().FlushBuffers = false;  // what is fuzzed is the reading
  zip.SetTempDir(temps);
  zip.SetFileName(archivePath);
  zip.Open(kOpenCreate);
  zip.SetBaseDir(sources);
  // Names that map to one stored name are refused; the entries are what
  // the archive ended up with.
  zip.OnProcessFileFailure = [](TBaseArchiver&, const std::string&, TProcessOperation operation, int native, int,
                                const std::string&, TFailureAction& action) {
    FUZZ_CHECK(operation == poAdd && native == kErrNameTaken, "a file could not be added");
    action = fxaIgnore;
  };
  std::map<std::string, size_t> sourceIndex;
  for (size_t i = 0; i < wanted; ++i) {
    const std::string source = sources + "/" + names[i];
    // Entries name their sources by the full path, in the system's spelling.
    const std::string full = FullPathOf(source);
    if (sourceIndex.count(full)) continue;
    fuzz::PutFile(source, contents[i]);
    sourceIndex[full] = i;
    zip.AddByMask(source, 47, "");
  }
  const TDirArray entries = zip.Entries();
  const size_t count = entries.size();
  FUZZ_CHECK(count >= 1, "no entry was added");
  std::vector<std::string> originals;
  for (const TDirItem& item : entries) {
    const auto found = sourceIndex.find(item.sourcePath);
    FUZZ_CHECK(found != sourceIndex.end(), "an entry of a file never added");
    originals.push_back(contents[found->second]);
  }

  // The layout as written, read from the file the way a reader finds it.
  const std::string written = fuzz::GetFile(zip.WorkingPath());
  FUZZ_CHECK(written.size() >= kEndRecordSize && Get32(written, written.size() - kEndRecordSize) == kEndSignature,
             "the archive does not end with its end record");
  const size_t endAt = written.size() - kEndRecordSize;
  const std::vector<Layout> layout = LayoutAsWritten(written, entries, endAt);
  const std::string file = Damaged(written, ChooseEdits(in, layout, endAt, written.size()));
  // Same file, new bytes: the component's open handle sees them.
  fuzz::PutFile(zip.WorkingPath(), file);

  std::map<std::string, size_t> indexOfShown;
  for (size_t i = 0; i < count; ++i) indexOfShown[CodePageToUtf8(CodePage::Cp866, entries[i].storedName)] = i;
  std::vector<size_t> reported;
  bool retried = false;
  zip.OnProcessFileFailure = [&](TBaseArchiver&, const std::string& name, TProcessOperation operation, int native, int,
                                 const std::string&, TFailureAction& action) {
    FUZZ_CHECK(operation == poTest, "a failure reported for another operation");
    FUZZ_CHECK(native == kErrBadSizeOrCrc, "a damaged entry reported with another error");
    const auto found = indexOfShown.find(name);
    FUZZ_CHECK(found != indexOfShown.end(), "a failure reported under a name of no entry");
    if (policy == 1 && !retried) {
      retried = true;
      action = fxaRetry;
      return;
    }
    reported.push_back(found->second);
    action = policy == 2 ? fxaAbort : fxaIgnore;
  };
  try {
    zip.TestByMask("*.*", 63, "");
  } catch (const std::exception& e) {
    FUZZ_CHECK(false, e.what());
  }
  zip.Close();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string leaf = entry.path().filename().string();
    FUZZ_CHECK(leaf == "a.zip" || leaf == "src" || leaf == "plain", "a temporary file was left behind");
  }

  std::vector<size_t> damaged = DamagedEntries(file, entries, layout, originals);
  if (policy == 2 && damaged.size() > 1) damaged = {damaged.front()};  // the pass stops at the first one
  FUZZ_CHECK(reported == damaged, "the reported entries are not the damaged ones");
  return 0;
}
