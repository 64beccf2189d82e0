// The band at the top of the window: one flat tool bar with the nine
// command buttons, captions beside their images.
#pragma once

#include <QWidget>
#include <array>

#include "session/WindowTexts.h"

class QHBoxLayout;
class QToolButton;

namespace varnock {

class ImageList;

class MainToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit MainToolBar(QWidget* parent);

  // The button of a command.
  QToolButton* Button(ToolCommand command) const { return buttons_[static_cast<size_t>(command)]; }
  QToolButton* btOpenProject() const { return Button(ToolCommand::OpenProject); }
  QToolButton* btSaveProject() const { return Button(ToolCommand::SaveProject); }
  QToolButton* btLoadNFO() const { return Button(ToolCommand::LoadNfo); }
  QToolButton* btLoadDIZ() const { return Button(ToolCommand::LoadDiz); }
  QToolButton* btPreviewNFO() const { return Button(ToolCommand::PreviewNfo); }
  QToolButton* btSave() const { return Button(ToolCommand::Save); }
  QToolButton* btPack() const { return Button(ToolCommand::Pack); }
  QToolButton* btExit() const { return Button(ToolCommand::Exit); }
  QToolButton* btAbout() const { return Button(ToolCommand::About); }

 private:
  QToolButton* AddButton(const ToolBarEntry& entry);
  void AddSeparator(const QString& name);

  QWidget* toolBar_;
  QHBoxLayout* row_;
  ImageList* normal_;
  ImageList* hot_;
  std::array<QToolButton*, 9> buttons_{};
};

}  // namespace varnock
