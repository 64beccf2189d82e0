// The stop signals of varnock-cli's packing commands.
#include <csignal>
#include <iterator>

#include "platform/StopSignals.h"

namespace varnock {
namespace {

constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopSignal = 0;
int depth = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

}  // namespace

// The handlers in place before, put back at the end.
struct StopSignals::Previous {
  struct sigaction stops[std::size(kStops)]{};
  struct sigaction sizeLimit {};
};

StopSignals::StopSignals() : previous_(std::make_unique<Previous>()) {
  // Only the outermost starts afresh: a Ctrl-C while release wrote its notes
  // must still stop the packing that follows.
  if (depth++ == 0) stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kStops); ++i) {
    sigaction(kStops[i], nullptr, &previous_->stops[i]);
    // A signal ignored when the program started was ignored on purpose:
    // nohup for SIGHUP, the shell for SIGINT of a background job.
    if ((previous_->stops[i].sa_flags & SA_SIGINFO) == 0 && previous_->stops[i].sa_handler == SIG_IGN) continue;
    sigaction(kStops[i], &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previous_->sizeLimit);
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < std::size(kStops); ++i) sigaction(kStops[i], &previous_->stops[i], nullptr);
  sigaction(SIGXFSZ, &previous_->sizeLimit, nullptr);
  --depth;
}

int StopSignals::Received() { return stopSignal; }

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace varnock
