// The ZIP archive component: the component base with the records written
// field by field, entry data as raw deflate, and the test pass.
#pragma once

#include <string>

#include "zip/BaseArchiver.h"

namespace varnock {

class TZipArchiver : public TBaseArchiver {
 public:
  // The component Pack it! drives is called "ZipArchiver"; its errors say so.
  explicit TZipArchiver(std::string name = "ZipArchiver");
  // Closes an open archive first.
  ~TZipArchiver() override;

 protected:
  void WriteItem(TDirItem& item, const std::string& displayName, EntryDeflater& data, size_t entry) override;
  void CopyItem(TDirItem& item, File& tail, std::uint64_t tailStart) override;
  void WriteCentralDirectory(std::uint64_t offset) override;
  void TestItem(size_t index, const std::string& displayName, TestAhead& ahead) override;
};

}  // namespace varnock
