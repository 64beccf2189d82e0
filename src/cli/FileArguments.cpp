// File arguments expanded once, and a command's own outputs kept out of
// what its patterns match.
#include "cli/FileArguments.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/File.h"

namespace varnock {
namespace {

using Identity = std::pair<std::uint64_t, std::uint64_t>;

std::optional<Identity> IdentityKey(const std::string& path) {
  const std::optional<FileIdentity> identity = IdentityOf(path);
  if (!identity) return std::nullopt;
  return Identity{identity->device, identity->inode};
}

}  // namespace

FileArgument FileArgumentOf(const std::string& word) { return {word, FilesOfArgument(word)}; }

std::vector<std::string> FilesNamed(const std::vector<FileArgument>& arguments,
                                    const std::vector<std::string>& outputs) {
  // Which files the outputs are, asked once each: a picture per file drawn
  // makes as many outputs as files.
  std::set<Identity> written;
  for (const std::string& output : outputs)
    if (const std::optional<Identity> key = IdentityKey(output)) written.insert(*key);
  std::vector<std::string> files;
  for (const FileArgument& argument : arguments) {
    if (!argument.named.isPattern) {
      files.insert(files.end(), argument.named.files.begin(), argument.named.files.end());
      continue;
    }
    const size_t before = files.size();
    for (const std::string& match : argument.named.files) {
      if (written.empty()) {
        files.push_back(match);
        continue;
      }
      const std::optional<Identity> key = IdentityKey(match);
      if (!key || written.count(*key) == 0) files.push_back(match);
    }
    if (files.size() == before) files.push_back(argument.word);
  }
  return files;
}

}  // namespace varnock
