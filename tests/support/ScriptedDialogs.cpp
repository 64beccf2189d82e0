// Scripted answers for headless runs of the handlers.
#include "support/ScriptedDialogs.h"

#include "platform/Path.h"

namespace varnock {

// Queued behind earlier names; open and save dialogs both draw from this one queue, in the order
// they are shown.
void ScriptedDialogs::SetNextFileName(std::optional<std::string> name) { fileNames_.push_back(std::move(name)); }

// Forgets what was shown and asked, but keeps every queued answer, name, file list and folder for
// the dialogs still to come.
void ScriptedDialogs::ClearRecords() {
  messages_.clear();
  fileRequests_.clear();
  folderRequests_.clear();
  openedFolders_.clear();
}

MessageAnswer ScriptedDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                                           MessageIcon icon) {
  // Recorded before answering, so a box appears in Messages and Boxes whether its answer was
  // queued or defaulted.
  messages_.push_back({text, caption, buttons, icon});
  if (!answers_.empty()) {
    MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // With nothing queued, the first button answers: Yes for YesNo and YesNoCancel, Abort for
  // AbortRetryIgnore, OK otherwise.
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
    case MessageButtons::AbortRetryIgnore: return MessageAnswer::Abort;
    case MessageButtons::Ok: break;
  }
  return MessageAnswer::Ok;
}

std::optional<std::string> ScriptedDialogs::NextFileName(const FileDialogRequest& request) {
  fileRequests_.push_back(request);
  // An empty queue cancels the dialog; the request has been recorded either way.
  if (fileNames_.empty()) {
    return std::nullopt;
  }
  std::optional<std::string> name = std::move(fileNames_.front());
  fileNames_.pop_front();
  return name;
}

std::optional<std::string> ScriptedDialogs::ChooseOpenFile(const FileDialogRequest& request) {
  return NextFileName(request);
}

std::optional<std::string> ScriptedDialogs::ChooseSaveFile(const FileDialogRequest& request) {
  return NextFileName(request);
}

void ScriptedDialogs::SetNextFileNames(std::vector<std::string> names, std::string folder) {
  // With no folder given, FolderOf on the first name supplies it; with no names either, the folder
  // stays empty.
  if (folder.empty() && !names.empty()) folder = FolderOf(names.front());
  fileLists_.push_back({std::move(folder), std::move(names)});
}

ChosenFiles ScriptedDialogs::ChooseOpenFiles(const FileDialogRequest& request) {
  fileRequests_.push_back(request);
  // An empty queue returns a default ChosenFiles, as a cancelled multi-file dialog does.
  if (fileLists_.empty()) {
    return {};
  }
  ChosenFiles chosen = std::move(fileLists_.front());
  fileLists_.pop_front();
  return chosen;
}

std::optional<std::string> ScriptedDialogs::ChooseFolder(FolderChooserStyle style, const std::string& title,
                                                         const std::string& startFolder) {
  folderRequests_.push_back({style, title, startFolder});
  if (folders_.empty()) {
    return std::nullopt;
  }
  std::optional<std::string> folder = std::move(folders_.front());
  folders_.pop_front();
  return folder;
}

// Builds the "caption|text" strings afresh from the recorded messages on each call.
std::vector<std::string> ScriptedDialogs::Boxes() const {
  std::vector<std::string> boxes;
  for (const Message& m : messages_) boxes.push_back(m.caption + "|" + m.text);
  return boxes;
}

}  // namespace varnock
