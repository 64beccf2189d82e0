// A QGuiApplication on demand for varnock-cli render --png.
#include "png/TextPictureSession.h"

#include <QGuiApplication>

#include "platform/Environment.h"

namespace varnock {
namespace {

QtMessageHandler previousHandler = nullptr;

// The toolkit's chatter about the desktop it does not have (no runtime
// folder, no session bus) would mix with the command's own notes on stderr;
// only its critical and fatal messages are passed on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

TextPictureSession::TextPictureSession() {
  if (QGuiApplication::instance() != nullptr) return;
  // A command line must not need a display; a platform the user chose
  // explicitly is respected.
  SetEnvironmentDefault("QT_QPA_PLATFORM", "offscreen");
  previousHandler = qInstallMessageHandler(QuietHandler);
  application_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

TextPictureSession::~TextPictureSession() {
  if (!application_) return;
  application_.reset();
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
}

}  // namespace varnock
