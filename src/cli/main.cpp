// varnock-cli entry: the process's locale, folder and date, then dispatch.
#include <clocale>
#include <iostream>

#include "cli/Cli.h"
#include "platform/ExeFolder.h"
#include "platform/Terminal.h"

int main(int argc, char** argv) {
  // Takes the locale from the user's environment rather than the default "C" locale, before any
  // text is read or written.
  std::setlocale(LC_ALL, "");
  varnock::UseUtf8Console();
  const varnock::CliContext context{varnock::ExecutableFolder(), varnock::Today(), varnock::ShortDateFormat::Current(),
                                    varnock::ErrorStreamIsTerminal()};
  // Whatever RunCli returns becomes the process's exit status.
  return varnock::RunCli(varnock::ProgramArguments(argc, argv), context, std::cout, std::cerr);
}
