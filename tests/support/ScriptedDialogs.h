// A Dialogs double for tests: answers are queued in advance, and every box
// and dialog the code under test opens is recorded for inspection.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "output/Dialogs.h"

namespace varnock {

class ScriptedDialogs : public Dialogs {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
  };
  struct FolderRequest {
    FolderChooserStyle style;
    std::string title;
    std::string startFolder;
  };

  // Queued answers are used in order. With none queued, a box answers with
  // its first button (OK, Yes, Abort) and every chooser is cancelled.
  void SetNextAnswer(MessageAnswer answer) { answers_.push_back(answer); }
  // One file name for the next open/save dialog; nullopt cancels it.
  void SetNextFileName(std::optional<std::string> name);
  // The files for the next multi-file dialog, taken in the first one's
  // folder unless `folder` says where; empty cancels it.
  void SetNextFileNames(std::vector<std::string> names, std::string folder = {});
  void SetNextFolder(std::optional<std::string> folder) { folders_.push_back(std::move(folder)); }

  const std::vector<Message>& Messages() const { return messages_; }
  // Every box shown so far as "caption|text".
  std::vector<std::string> Boxes() const;
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<FolderRequest>& FolderRequests() const { return folderRequests_; }
  const std::vector<std::string>& OpenedFolders() const { return openedFolders_; }
  void ClearRecords();

  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  ChosenFiles ChooseOpenFiles(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(FolderChooserStyle style, const std::string& title,
                                          const std::string& startFolder) override;
  void OpenFolder(const std::string& folder) override { openedFolders_.push_back(folder); }

 private:
  std::optional<std::string> NextFileName(const FileDialogRequest& request);

  std::deque<MessageAnswer> answers_;
  std::deque<std::optional<std::string>> fileNames_;
  std::deque<ChosenFiles> fileLists_;
  std::deque<std::optional<std::string>> folders_;
  std::vector<Message> messages_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<FolderRequest> folderRequests_;
  std::vector<std::string> openedFolders_;
};

}  // namespace varnock
