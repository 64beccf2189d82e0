// File facts mapped to the archive's attribute word.
#include "zip/SourceFile.h"

#include "platform/Path.h"

namespace varnock {

std::optional<SourceFacts> InspectSource(const std::string& path) {
  const std::optional<PathFacts> found = FactsOf(path);
  if (!found) return std::nullopt;
  SourceFacts facts;
  facts.isRegular = found->isRegular;
  facts.isFolder = found->isFolder;
  facts.modified = found->modified;
  facts.size = found->size;
  facts.device = found->device;
  facts.inode = found->inode;
  if (found->keepsAttributes) {
    // The file's own read-only, hidden, system and archive bits, as the
    // system keeps them: the attribute filters then mean what they say.
    facts.attributes = found->attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrFolder | kAttrArchive);
  } else {
    if (facts.isFolder) {
      facts.attributes = kAttrFolder;
    } else {
      facts.attributes = kAttrArchive;
      if (!found->ownerMayWrite) facts.attributes |= kAttrReadOnly;
    }
    const std::string name = LastElement(path);
    if (!name.empty() && name[0] == '.') facts.attributes |= kAttrHidden;
  }
  if (found->posixMode != 0) {
    facts.attributes |= (found->posixMode & 0xFFFFu) << 16;
    facts.versionMadeBy = kMadeByUnix20;
  }
  return facts;
}

}  // namespace varnock
