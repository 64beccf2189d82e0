// Directory walk for masks.
#include "zip/FileSearch.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/Path.h"
#include "zip/FileMask.h"
#include "zip/SourceFile.h"
#include "zip/StoredName.h"

namespace varnock {
namespace {

// Holds the state of one search. `visited_` stores resolved folder paths, so a folder reached
// again is skipped. `known_` applies only to the first folder walked.
class Walker {
 public:
  Walker(const SearchRequest& request, const FoundFile& found)
      : request_(request), found_(found), known_(request.known) {}

  // With `literal`, the pattern is joined as a file name even when it holds "*" or "?". Otherwise
  // wildcard names are matched against the listing with sets off, and "*.*" takes every name,
  // including names without a dot.
  void Walk(const std::string& folder, const std::string& pattern, bool descend, bool literal = false) {
    const std::string resolved = Resolved(folder);
    // A folder that does not resolve yields nothing. `insert` returns false as its second value
    // for a folder that was already walked.
    if (resolved.empty() || !visited_.insert(resolved).second) return;
    if (HasWildcards(pattern) && !literal) {
      for (const std::string& name : ListFolder(resolved))
        if (pattern == "*.*" || MatchesMask(name, pattern, false)) Offer(JoinPath(resolved, name));
    } else if (!pattern.empty()) {
      // A name without wildcards is offered as one path. The caller's known facts stand in for a
      // fresh look, but only in the first folder.
      Offer(JoinPath(resolved, pattern), known_);
    }
    // Only the mask's own file is known; files of the same name in
    // sub-folders are looked at.
    known_ = nullptr;
    if (!descend) return;
    for (const std::string& name : ListFolder(resolved)) {
      if (name[0] == '.') continue;
      const std::string sub = JoinPath(resolved, name);
      const auto facts = InspectSource(sub);
      // InspectSource follows links, so a linked folder is entered here. `visited_` is what stops
      // a cycle.
      if (facts && facts->isFolder) Walk(sub, pattern, true);
    }
  }

 private:
  std::string Resolved(const std::string& folder) {
    // Without a shared map, every folder is resolved anew. With one, each folder is resolved once
    // and the result is kept for later searches.
    if (!request_.resolvedFolders) return ResolvePath(folder);
    const auto known = request_.resolvedFolders->find(folder);
    if (known != request_.resolvedFolders->end()) return known->second;
    std::string resolved = ResolvePath(folder);
    request_.resolvedFolders->emplace(folder, resolved);
    return resolved;
  }

  void Offer(const std::string& path, const SourceFacts* known = nullptr) {
    const auto facts = known ? std::optional<SourceFacts>(*known) : InspectSource(path);
    if (!facts || !facts->isRegular) return;
    // A hidden file is offered only when the request's attribute filter includes the hidden bit.
    if ((facts->attributes & kAttrHidden) && !(request_.attributes & kAttrHidden)) return;
    found_(path, *facts);
  }

  const SearchRequest& request_;
  const FoundFile& found_;
  const SourceFacts* known_;
  std::set<std::string> visited_;
};

}  // namespace

void SearchFiles(const SearchRequest& request, const FoundFile& found) {
  if (request.mask.empty()) return;
  const bool absolute = IsAbsolutePath(request.mask);
  // A relative mask is joined to the base folder first, then split into its folder and its last
  // element.
  const std::string pattern = absolute ? request.mask : JoinPath(request.baseFolder, request.mask);
  const std::string folder = FolderOf(pattern);
  const std::string name = LastElement(pattern);
  // Here "*" and "?" are ordinary characters of file names: a mask that
  // names an existing file exactly means that file alone, as a chosen file
  // must not pull in its look-alikes.
  const auto exact = !HasWildcards(name) ? std::nullopt
                     : request.known     ? std::optional<SourceFacts>(*request.known)
                                         : InspectSource(pattern);
  // The name is taken literally only when it holds wildcards and a regular file of exactly that
  // name exists.
  const bool literal = exact && exact->isRegular;
  // An absolute mask without wildcards names one file and is not searched for below. A relative
  // mask is searched for below even without wildcards, so "readme.txt" finds every readme.txt in
  // the tree.
  const bool descend = !literal && request.recurse && (!absolute || HasWildcards(name));
  Walker(request, found).Walk(folder, name, descend, literal);
}

}  // namespace varnock
