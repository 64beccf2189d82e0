// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace varnock::test {

// Paths are UTF-8 in the program on every system; std::filesystem takes a
// narrow string in the system's code page on Windows, so the tests hand it
// UTF-8 by these two.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A path with the separators of this system ('\\' on Windows, where '/'
// is one too; nothing changes on POSIX), as the program writes them.
inline std::string NativeSeparators(std::string path) {
  for (char& c : path)
    if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
  return path;
}

// A Windows path spelled with '/' between its folders, as Windows takes it too.
inline std::string WithSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The separator the program writes when it joins a name to a folder.
inline const std::string kSeparator(1, static_cast<char>(std::filesystem::path::preferred_separator));

class TempDir {
 public:
  // A name nobody has, taken by creating it: create_directory is false
  // when the name was there already.
  TempDir() {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Six letters and digits, as mkdtemp makes them: names in messages
      // stay as short as they were.
      std::string name = "varnock-test-";
      for (int i = 0; i < 6; ++i) name += "0123456789abcdefghijklmnopqrstuvwxyz"[random() % 36];
      auto candidate = base / name;
      if (std::filesystem::create_directory(candidate)) {
        // Only its owner's, as mkdtemp makes them.
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        path_ = std::move(candidate);
        return;
      }
    }
    throw std::runtime_error("cannot make a folder in " + Utf8Of(base));
  }
  // Files a test made read-only are made writable first where the system
  // will not remove them otherwise (Windows).
  ~TempDir() {
    std::error_code ec;
    if (std::filesystem::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                   ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing separator ('\\' on Windows, as the program
  // joins names there), ready to have names appended.
  std::string Path() const { return Folder() + static_cast<char>(std::filesystem::path::preferred_separator); }
  // The folder as a path of its own, without the trailing separator.
  std::string Folder() const { return Utf8Of(path_); }
  // A name in the folder ("sub/name" for one in a folder below), with the
  // system's separators throughout.
  std::string File(const std::string& name) const { return Path() + NativeSeparators(name); }
  std::string operator/(const std::string& name) const { return File(name); }

  void Write(const std::string& name, const std::string& bytes) const {
    const auto full = path_ / Utf8Path(name);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / Utf8Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Names in the folder, to show no temporary file was left behind.
  size_t EntryCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace varnock::test
