// The user's dialogs on a terminal: messages go to the error stream, and no
// question is answered but by its safe default, since a script cannot answer.
#pragma once

#include <iosfwd>
#include <string>

#include "output/Dialogs.h"

namespace varnock {

class TerminalDialogs : public Dialogs {
 public:
  TerminalDialogs(std::ostream& err, std::string prefix) : err_(err), prefix_(std::move(prefix)) {}

  // The text on `err` after the prefix; OK, No, Abort or Cancel as a closed
  // box.
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override;
  // Nothing is chosen: the options name every file a command needs.
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
  ChosenFiles ChooseOpenFiles(const FileDialogRequest&) override { return {}; }
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> ChooseFolder(FolderChooserStyle, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void OpenFolder(const std::string&) override {}

 private:
  std::ostream& err_;
  std::string prefix_;
};

}  // namespace varnock
