// Gives a program without a window the toolkit state that drawing text needs.
#pragma once

#include <memory>

class QGuiApplication;

namespace varnock {

// While it lives, a QGuiApplication exists: the caller's, or one of its own
// on the "offscreen" platform (chosen only when QT_QPA_PLATFORM is unset),
// so no display is needed. Make at most one at a time, on the main thread.
class TextPictureSession {
 public:
  TextPictureSession();
  ~TextPictureSession();
  TextPictureSession(const TextPictureSession&) = delete;
  TextPictureSession& operator=(const TextPictureSession&) = delete;

 private:
  int argc_ = 1;
  char programName_[12] = "varnock-cli";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace varnock
