// The Dialogs interface on Qt: modal boxes and choosers owned by a window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "output/Dialogs.h"

namespace varnock {

class QtDialogs : public Dialogs {
 public:
  // `owner` owns every box and dialog; it may be set later (null until the
  // main window exists).
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                            MessageIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogRequest& request) override;
  ChosenFiles ChooseOpenFiles(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> ChooseFolder(FolderChooserStyle style, const std::string& title,
                                          const std::string& startFolder) override;
  void OpenFolder(const std::string& folder) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace varnock
