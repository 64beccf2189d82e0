// The tool bar's images: nine 24x24 pictures drawn from the SVG files built
// into the program, in a normal and a hot (under the mouse) form.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>

namespace varnock {

enum class ImageForm { Normal, Hot };

class ImageList : public QObject {
  Q_OBJECT

 public:
  inline static constexpr int kCount = 9;
  inline static constexpr int kSize = 24;

  ImageList(ImageForm form, QObject* parent);
  int Count() const { return static_cast<int>(images_.size()); }
  const QPixmap& Image(int index) const { return images_.at(index); }

  // Tool-button icon: image `index` of the normal list, and of the hot list
  // for the hovered state.
  static QIcon ButtonIcon(const ImageList& normal, const ImageList& hot, int index);
  // The application icon in several sizes.
  static QIcon ApplicationIcon();

 private:
  QVector<QPixmap> images_;
};

}  // namespace varnock
