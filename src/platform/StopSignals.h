// SIGINT, SIGTERM and SIGHUP (on Windows the console's Ctrl-C, Ctrl-Break
// and closing) turned into a stop asked for, for the length of a command
// that must end as any stopped packing ends. The header names no system
// type: what each system keeps to put its handlers back stays in its own
// source.
#pragma once

#include <memory>

namespace varnock {

// While one lives, SIGINT, SIGTERM and SIGHUP only record themselves, so that
// the work can stop at its next step and clean up (the previous archive
// kept, no temporary file left); SIGXFSZ is ignored, so that a file size
// limit is an ordinary write error. A stop signal that is ignored when one
// begins (nohup, a background job) stays ignored. They nest: an inner one
// keeps a signal the outer one has already received.
//
// On Windows the console's events take the signals' place, with their
// numbers: Ctrl-C is SIGINT's 2, Ctrl-Break SIGTERM's 15 and closing the
// console SIGHUP's 1. Closing ends the process once the
// system's few seconds of grace are over, so the handler holds it until the
// outermost one ends or that time runs out. A Ctrl-C the process was started
// to ignore stays ignored.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal received since the outermost one began, or 0.
  static int Received();
  // "SIGINT", "SIGTERM", "SIGHUP" ("Ctrl-C", "Ctrl-Break", "closing the
  // console" on Windows), or "a signal".
  static const char* Name(int signal);

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
};

}  // namespace varnock
