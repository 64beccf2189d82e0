// The generic error report and the handler wrapper.
#include "output/ErrorReport.h"

#include <exception>
#include <new>

#include "platform/Text.h"

namespace varnock {

std::string ErrorReportText(const std::string& message) {
  // Any error reaches this box, a name in it with whatever it holds.
  std::string shown = EscapeControlCharacters(message);
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.')) {
    return shown + ".";
  }
  return shown;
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
