// Save: the NFO and DIZ pages written into a folder the user picks, asking
// before a file is replaced.
#pragma once

#include <string>

#include "output/Dialogs.h"

namespace varnock {

inline constexpr const char* kSaveFolderTitle = "Select folder for save:";
inline constexpr const char* kDizFileName = "file_id.diz";
// Said before an empty suffix names the NFO file ".nfo", a hidden file that
// the Pack chooser does not list; Save and Pack it! ask whether to go on,
// the command line refuses without --force.
inline constexpr const char* kEmptySuffixNote = "The suffix is empty: the NFO will be saved as \".nfo\".";
// From this version class on the chooser is the new-style one.
inline constexpr int kNewStyleChooserClass = 5;

// The plain folder chooser, opening at `startFolder` (a chooser left to open
// wherever the last dialog was would have Enter save there). Returns the
// chosen folder, or empty text when the user cancels.
std::string BrowseForFolderPlain(Dialogs& dialogs, const std::string& startFolder);

// The new-style chooser with an edit box, opening at `folder`. True when a
// folder was chosen; `folder` then holds it. On false `folder` is unchanged.
bool BrowseForFolderNewStyle(Dialogs& dialogs, const std::string& title, std::string& folder);

// What Save writes: the suffix (UTF-8, as `cbSuffix` holds it) and the
// exact bytes of the two preview pages.
struct NotesPages {
  std::string suffix;
  std::string nfo;
  std::string diz;
};

// The "4. Save" button. The NFO file is the suffix followed by ".nfo", the DIZ
// file "file_id.diz", both in the folder chosen now (the chooser picked by
// `osVersionClass`; the new-style one opens at `lastSaveFolder` and sets it).
// An existing file is replaced only after a Yes; success and failure of a
// replacement are told in a box and Save goes on. Every file is written
// whole or not at all, so a failed replacement leaves the old file.
// Afterwards `outputFolder` becomes the folder with a trailing separator and the
// folder is shown in the file browser.
//
// Ends without a word and without a change when the chooser is cancelled.
// A suffix that makes no plain file name (a character Windows forbids in
// one) is refused with an "Error" box before anything is asked or written.
// An empty suffix is asked about first ("Warning", Yes/No: kEmptySuffixNote
// and " Continue?"); No ends Save there, with nothing chosen or written.
// Throws FileError "Cannot create file "<path>". <reason>" when a file that
// did not exist cannot be written; the steps after it are skipped
// (`lastSaveFolder` keeps the folder just chosen).
void SaveNotes(Dialogs& dialogs, int osVersionClass, const NotesPages& pages, std::string& outputFolder,
               std::string& lastSaveFolder);

}  // namespace varnock
