// The band at the top of the window: one flat tool bar with the nine
// command buttons, captions beside their images.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace varnock {

class ImageList;

class MainToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit MainToolBar(QWidget* parent);

  QToolButton* btOpenProject() const { return btOpenProject_; }
  QToolButton* btSaveProject() const { return btSaveProject_; }
  QToolButton* btLoadNFO() const { return btLoadNFO_; }
  QToolButton* btLoadDIZ() const { return btLoadDIZ_; }
  QToolButton* btPreviewNFO() const { return btPreviewNFO_; }
  QToolButton* btSave() const { return btSave_; }
  QToolButton* btPack() const { return btPack_; }
  QToolButton* btExit() const { return btExit_; }
  QToolButton* btAbout() const { return btAbout_; }

 private:
  QToolButton* AddButton(const QString& name, const QString& caption, const QString& hint, int image);
  void AddSeparator(const QString& name);

  QWidget* toolBar_;
  QHBoxLayout* row_;
  ImageList* normal_;
  ImageList* hot_;
  QToolButton* btOpenProject_;
  QToolButton* btSaveProject_;
  QToolButton* btLoadNFO_;
  QToolButton* btLoadDIZ_;
  QToolButton* btPreviewNFO_;
  QToolButton* btSave_;
  QToolButton* btPack_;
  QToolButton* btExit_;
  QToolButton* btAbout_;
};

}  // namespace varnock
