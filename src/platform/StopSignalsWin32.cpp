// The stop events of varnock-cli's packing commands, Win32 form: the
// console's Ctrl-C, Ctrl-Break and closing.
#include <windows.h>

#include <atomic>

#include "platform/StopSignals.h"

namespace varnock {
namespace {

// The numbers Received() gives: those of the POSIX signals each event stands
// for (SIGINT, SIGTERM, SIGHUP), so that a stopped command ends with the
// same status on every system. 0 stays "none".
constexpr int kCtrlC = 2;
constexpr int kCtrlBreak = 15;
constexpr int kClose = 1;

std::atomic<int> stopSignal{0};
int depth = 0;
// Set while no scope lives: closing the console ends the process as soon as
// the handler returns, so the handler waits for the work to clean up.
HANDLE finished = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: stopSignal = kCtrlC; return TRUE;
    case CTRL_BREAK_EVENT: stopSignal = kCtrlBreak; return TRUE;
    case CTRL_CLOSE_EVENT:
      stopSignal = kClose;
      // The system ends the process a few seconds after the event anyway.
      if (finished != nullptr) ::WaitForSingleObject(finished, 5000);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

// Nothing to put back: the handler is added by the outermost scope and
// removed by it, and the others leave the list as it is.
struct StopSignals::Previous {};

StopSignals::StopSignals() : previous_(std::make_unique<Previous>()) {
  // Only the outermost starts afresh: a Ctrl-C while release wrote its notes
  // must still stop the packing that follows. A Ctrl-C that the process
  // ignores (started so by its parent) never reaches the handler, so it
  // stays ignored.
  if (depth++ != 0) return;
  stopSignal = 0;
  if (finished == nullptr) finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (finished != nullptr) ::ResetEvent(finished);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopSignals::~StopSignals() {
  if (--depth != 0) return;
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  if (finished != nullptr) ::SetEvent(finished);
}

int StopSignals::Received() { return stopSignal; }

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case kCtrlC: return "Ctrl-C";
    case kCtrlBreak: return "Ctrl-Break";
    case kClose: return "closing the console";
    default: return "a signal";
  }
}

}  // namespace varnock
