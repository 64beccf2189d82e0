// The Dialogs interface on the system's own boxes and common dialogs, owned
// by the main window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "output/Dialogs.h"

namespace varnock {

class Win32Dialogs : public Dialogs {
 public:
  // `owner` owns every box and dialog; it may be set later (null until the
  // main window exists).
  explicit Win32Dialogs(HWND owner = nullptr) : owner_(owner) {}
  void SetOwner(HWND owner) { owner_ = owner; }

  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  ChosenFiles ChooseOpenFiles(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(FolderChooserStyle style, const std::string& title,
                                          const std::string& startFolder) override;
  void OpenFolder(const std::string& folder) override;

 private:
  // The owner while it is a window; a box with a destroyed owner would
  // refuse to show.
  HWND Owner() const;
  // Runs one file dialog; the names chosen, none when cancelled.
  std::vector<std::string> RunFileDialog(const FileDialogRequest& request, bool save, bool several);

  HWND owner_;
};

// A filter in the form the handlers write ("Name (*.a *.b);;All files (*)")
// as the file dialogs take it: pairs of a shown name and ";"-separated
// patterns, each ending in NUL, the list ending in one more NUL. The shown
// name lists the patterns with "," and "*" reads "*.*", as on this system.
// Empty for an empty filter.
std::wstring WindowsFileFilter(const std::string& filter);

// The names a file dialog hands back in its buffer: one full path, or a
// folder followed by the names chosen in it, each ending in NUL, the list
// ending in one more NUL. Full paths, UTF-8.
std::vector<std::string> ChosenFileNames(const wchar_t* buffer, std::size_t size);

// `folder`, or the nearest folder above it that exists; empty when none does.
std::string NearestExistingFolder(const std::string& folder);

}  // namespace varnock
