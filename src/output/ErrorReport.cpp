// The generic error report and the handler wrapper.
#include "output/ErrorReport.h"

#include <exception>
#include <new>

namespace varnock {

std::string ErrorReportText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

void ShowErrorReport(Dialogs& dialogs, const std::string& message) {
  dialogs.ShowMessage(ErrorReportText(message), kApplicationTitle, MessageButtons::Ok, MessageIcon::Error);
}

bool RunHandler(Dialogs& dialogs, const std::function<void()>& handler) noexcept {
  std::string message;
  try {
    handler();
    return true;
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Unknown error";
  }
  // The report itself must not let anything escape into the event loop.
  try {
    ShowErrorReport(dialogs, message);
  } catch (...) {
  }
  return false;
}

}  // namespace varnock
