// varnock-cli pack with the names Windows takes: '/' or '\' between
// folders, the long form, a drive; and an archive another program holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/OsError.h"
#include "platform/Path.h"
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

// "C:rel.zip" names rel.zip in the drive's own current folder, which the
// program's paths do not follow: the checks would take it against the
// process's current folder as a name of its own (a stream of a file "C"
// there). It is refused as any archive name holding ':' is.
TEST(PackCommand, AnArchiveFromADrivesCurrentFolderIsRefused) {
  test::TempDir dir;
  test::WriteBytes(dir / "in.bin", "in");
  const std::string startFolder = CurrentFolder();
  ChangeFolder(dir.Folder());
  const test::PackResult r = test::Pack({"--archive", dir.Folder().substr(0, 2) + "rel.zip", dir / "in.bin"});
  ChangeFolder(startFolder);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "varnock-cli pack: Can't create file \"" + dir.Folder().substr(0, 2) +
                       "rel.zip\": a file name may not hold \\ / : * ? \" < > | or a control character.\n");
  EXPECT_EQ(test::FolderNames(dir.Folder()), std::vector<std::string>{"in.bin"});
}

// An archive another program holds open without letting it be deleted
// could not be replaced once packing was done: refused before the first
// file is read, with the system's reason, and the held archive keeps its
// bytes. However the holder shares reading and writing, only delete
// sharing would let the new archive take the name.
TEST(PackCommand, AnArchiveHeldOpenWithoutDeleteSharingIsRefusedBeforePacking) {
  for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    SCOPED_TRACE(share);
    test::TempDir dir;
    test::WriteBytes(dir / "in.bin", test::TextLike(100000));
    test::WriteBytes(dir / "r.zip", "held");
    const HANDLE held = ::CreateFileW(test::Utf8Path(dir / "r.zip").c_str(), GENERIC_READ, share, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const test::PackResult r = test::Pack({"--archive", dir / "r.zip", dir / "in.bin"});
    ::CloseHandle(held);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "varnock-cli pack: Cannot create file \"" + (dir / "r.zip") + "\". " +
                         SystemReason(Fault::kLocked) + "\n");
    EXPECT_EQ(test::ReadBytes(dir / "r.zip"), "held");
    EXPECT_EQ(test::FolderNames(dir.Folder()), (std::vector<std::string>{"in.bin", "r.zip"})) << "nothing written";
  }
}

}  // namespace
}  // namespace varnock
