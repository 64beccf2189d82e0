// Every question the program asks the user and every call into the desktop
// shell, behind one interface, so handlers run headless with scripted answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varnock {

enum class MessageButtons { Ok, YesNo, AbortRetryIgnore, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Yes, No, Abort, Retry, Ignore, Cancel };

// Both choosers open at a given folder; the new-style one offers an edit box
// for a typed path.
enum class FolderChooserStyle { Plain, NewStyle };

// One file dialog as the handler wants it. Texts are UTF-8.
struct FileDialogRequest {
  std::string name;           // the dialog's own name ("OpenNFO", "SaveDlg", ...)
  std::string title;          // window title
  std::string folder;         // start folder; may not exist
  std::string filter;         // "Name (*.ext);;All files (*)", the first entry preselected
  std::string defaultSuffix;  // appended to a typed name without one; empty for none
  std::string fileName;       // offered file name, bare or with its folder; empty for none
};

// The files of a multi-file dialog and the folder it showed when they were
// taken: a name typed there with folders of its own ("sub/a.txt") lies
// below that folder. No files when cancelled.
struct ChosenFiles {
  std::string folder;
  std::vector<std::string> files;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal box owned by the main window with exactly this text, caption,
  // buttons and icon; returns the button pressed. Closing the box without a
  // button counts as OK, No or Abort: a failed file is never skipped
  // silently because a box was dismissed. A box that offers Cancel counts
  // as Cancel: whatever it asked about is not done.
  virtual MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                                    MessageIcon icon) = 0;

  // A file-open dialog for one file; nullopt when cancelled. A typed name of
  // a file that does not exist is accepted as it stands.
  virtual std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) = 0;
  // A file-open dialog for several files, every name typed taken as typed.
  virtual ChosenFiles ChooseOpenFiles(const FileDialogRequest& request) = 0;
  // A file-save dialog; nullopt when cancelled. Does not ask about replacing.
  virtual std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) = 0;
  // A folder chooser opening at `startFolder` (or the nearest folder above
  // it that exists); nullopt when cancelled.
  virtual std::optional<std::string> ChooseFolder(FolderChooserStyle style, const std::string& title,
                                                  const std::string& startFolder) = 0;

  // Shows a folder in the desktop's file browser; never runs a command line.
  virtual void OpenFolder(const std::string& folder) = 0;
};

// The answer of a box left without one of its buttons (closed, Escape, or
// no one there to answer), as ShowMessage says.
inline MessageAnswer ClosedBoxAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::Ok: break;
  }
  return MessageAnswer::Ok;
}

// A question before going on: `text` in a "Warning" box with Yes and No;
// true only for Yes.
inline bool ConfirmWarning(Dialogs& dialogs, const std::string& text) {
  return dialogs.ShowMessage(text, "Warning", MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
}

}  // namespace varnock
