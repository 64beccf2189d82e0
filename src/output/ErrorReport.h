// The generic error report: what the user sees of any error that no
// handler deals with itself, and the wrapper that every handler runs in.
#pragma once

#include <functional>
#include <string>

#include "output/Dialogs.h"

namespace varnock {

inline constexpr const char* kApplicationTitle = "Varnock";

// The report's text: the error's text with "." appended when its last
// byte sorts after "." (unsigned); empty text stays empty. Its control
// characters are written \xNN (EscapeControlCharacters).
std::string ErrorReportText(const std::string& message);

// Shows the report: the text above, caption "Varnock", error icon, OK.
void ShowErrorReport(Dialogs& dialogs, const std::string& message);

// Runs a handler to its end or to its first uncaught error, which is shown
// as the generic report. Never throws; returns false when the handler
// failed. What the handler had not done by then stays undone.
bool RunHandler(Dialogs& dialogs, const std::function<void()>& handler) noexcept;

}  // namespace varnock
