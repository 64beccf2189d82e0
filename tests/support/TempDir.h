// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace varnock::test {

class TempDir {
 public:
  // A name nobody has, taken by creating it: create_directory is false
  // when the name was there already.
  TempDir() {
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto candidate = base / ("varnock-test-" + std::to_string(random() % 1000000000000ull));
      if (std::filesystem::create_directory(candidate)) {
        // Only its owner's, as mkdtemp makes them.
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        path_ = std::move(candidate);
        return;
      }
    }
    throw std::runtime_error("cannot make a folder in " + base.string());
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
  std::string Path() const { return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator); }
  // The folder as a path of its own, without the trailing separator.
  std::string Folder() const { return path_.string(); }
  std::string File(const std::string& name) const { return Path() + name; }
  std::string operator/(const std::string& name) const { return File(name); }

  void Write(const std::string& name, const std::string& bytes) const {
    const auto full = path_ / name;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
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
