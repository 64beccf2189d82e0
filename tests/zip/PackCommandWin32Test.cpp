// varnock-cli pack with the names Windows takes: '/' or '\' between
// folders, the long form, a drive.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "support/ZipReadBack.h"
#include "zip/PackCommandChecks.h"

namespace varnock {
namespace {

using test::WithSlashes;

// The same release packed through each spelling of its names: the archive
// lands at the one place and stores the names from the first file's folder.
TEST(PackCommand, ArchiveAndFilesNamedWithEitherSeparatorOrInTheLongForm) {
  test::TempDir dir;
  test::WriteBytes(dir / "app.nfo", "nfo");
  dir.Write("sub/file_id.diz", "diz");
  ASSERT_EQ(dir.Folder().substr(1, 2), ":\\") << dir.Folder();
  const struct {
    const char* what;
    std::string archive, nfo, diz;
  } cases[] = {
      {"backslashes", dir / "r.zip", dir / "app.nfo", dir / "sub\\file_id.diz"},
      {"slashes", WithSlashes(dir / "r.zip"), WithSlashes(dir / "app.nfo"), WithSlashes(dir / "sub/file_id.diz")},
      {"both", WithSlashes(dir / "r.zip"), dir / "app.nfo", WithSlashes(dir.Folder()) + "\\sub/file_id.diz"},
      {"the long form", "\\\\?\\" + (dir / "r.zip"), "\\\\?\\" + (dir / "app.nfo"),
       "\\\\?\\" + (dir / "sub\\file_id.diz")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test::PackResult r = test::Pack({"--archive", c.archive, c.nfo, c.diz});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    test::ExpectReadersAccept(dir / "r.zip", {{"app.nfo", "nfo"}, {"sub/file_id.diz", "diz"}});
    EXPECT_EQ(test::FolderNames(dir.Folder()).size(), 3u) << "app.nfo, sub and the archive";
    std::filesystem::remove(test::Utf8Path(dir / "r.zip"));
  }
}

}  // namespace
}  // namespace varnock
