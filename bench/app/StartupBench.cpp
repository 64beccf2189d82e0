// Time from the program's entry to the main window shown, offscreen, with
// the shipped data and templates: one start per process, as a user has it.
#include <QApplication>
#include <QTest>
#include <chrono>
#include <clocale>
#include <cstdio>

#include "app/TfmMain.h"
#include "support/ScriptedDialogs.h"

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc < 2) {
    std::fprintf(stderr, "usage: app_startup_bench <executable folder with a trailing />\n");
    return 2;
  }
  std::setlocale(LC_ALL, "");
  QApplication application(argc, argv);
  varnock::ScriptedDialogs dialogs;
  varnock::TfmMain window(argv[1], std::string(argv[1]) + "varnock-bench.ini", &dialogs);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "window was not shown\n");
    return 1;
  }
  QApplication::processEvents();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!dialogs.Messages().empty()) {
    std::fprintf(stderr, "start-up reported: %s\n", dialogs.Messages().front().text.c_str());
    return 1;
  }
  std::printf("%.1f\n", ms);
  return 0;
}
