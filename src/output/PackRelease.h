// Pack it!: the chosen release files into the release archive, tested and
// reported, with the archive component set up as Pack it! sets it up.
#pragma once

#include <string>

#include "output/Dialogs.h"
#include "output/PackProgress.h"
#include "release/ReleaseInfo.h"
#include "zip/ZipArchiver.h"

namespace varnock {

inline constexpr const char* kPackTitle = "Select files for archivation";
inline constexpr const char* kReleaseFilesFilter = "Release files (*.nfo *.diz *.exe);;All files (*)";

// Asks what to do about a file the archive component could not process:
// `question` in a box with Abort, Retry and Ignore. Retry and Ignore give
// their actions; Abort, and a box closed without a button, give fxaAbort.
TFailureAction AskAboutFailedFile(Dialogs& dialogs, const std::string& question);

// Pack it!'s settings of its component: deflate at level 9, the archive
// flushed once, when Close gives it its name, and failed files asked about through
// `dialogs`, which must outlive `archiver`.
void SetUpWindowArchiver(TZipArchiver& archiver, Dialogs& dialogs);

// The "5. Pack it!" button. The archive is named from the record: release
// file name, the first character of `insteadSpace` (nothing when it is
// empty), file-name type, "-", suffix, ".zip". A name that is no plain file
// name (a character Windows forbids in one) is refused with an "Error" box
// before anything is asked. With an empty suffix Pack asks first ("Warning",
// Yes/No) "The suffix is empty: the archive will be saved as "<short name>".
// Continue?"; No ends it there. The user chooses the
// files, starting in `outputFolder`; cancelling ends Pack silently. The
// folder the files were chosen in becomes the process's current folder and
// stays so; the archive is made there, after a Yes when one of that name
// exists. An archive that is one of the chosen files is refused first, in
// an "Error" box (ArchiveAmongFiles), and nothing is packed.
// The files are packed by PackFiles, all in one update, with that folder as
// the base of the stored names (a file below it under its path from there,
// any other under its bare name: the archive names none of the packer's own
// folders); a chosen file that is gone by then is asked about like any
// failed file, and Abort there or in the component's box ends the packing.
// The archive is tested ("Error occured in the archive file" for an error
// that leaves the test), closed, "Archive created successful" is shown with
// the archive's full path on a second line, and the folder that holds the
// archive is opened in the file browser.
//
// With `progress`, adding and testing are reported to it from the moment the
// archive is opened. When it asks to stop, no further file is added and
// nothing is tested; "Packing cancelled" (caption "Information") is shown
// instead of "Archive created successful", and the folder is opened as
// always. A packing cancelled or aborted over an archive of that name keeps
// that archive byte for byte (". The previous archive <short name> was kept
// as it was." follows the message); with none there before, it writes none
// ("Packing cancelled. No archive was written." / "Packing did not
// complete. No archive was written.", caption "Warning"). The progress has
// ended before any message of Pack is shown.
//
// Errors of Open and adding leave uncaught (the generic error report's
// business), their text followed by what became of the archive's name as
// above; the archive is closed by then. FileError when the chosen files'
// folder cannot be made current.
//
// Names go into the archive in the encoding `archiver.Options()` holds; the
// window sets it from its "Names in archive" choice before each Pack.
//
// With `writeSfv` the archive's SFV (SfvPathFor) goes with it: the Yes that
// replaces the archive replaces it too; with no archive there, an SFV of
// that name is asked about as the archive would be ("File <name>.sfv
// already exist. Overwrite?"), and an SFV name that cannot be written is
// refused in an "Error" box before anything is packed. It is written from
// the finished archive before that takes its name, under a temporary name,
// and takes its own after it (ArchiveSfv), only when every file was packed
// and every entry tested; an archive written without that gets a "Warning"
// box (ArchiveSfv::Note) instead, and an SFV that could not be written an
// "Error" box, both before "Archive created successful".
// Without `writeSfv`, an SFV of the archive's name that lists this archive
// alone goes when the archive is replaced, and one that lists other files
// too stays; the success box says which on a paragraph of its own.
void PackRelease(Dialogs& dialogs, TZipArchiver& archiver, const TReleaseInfo& record, const std::string& insteadSpace,
                 const std::string& outputFolder, PackProgress* progress = nullptr, bool writeSfv = false);

}  // namespace varnock
