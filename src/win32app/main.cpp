// Varnock's window on Windows: per-monitor scaling, the main window, a
// project named on the command line and the message loop.
#include <windows.h>

#include <exception>
#include <memory>

#include "output/ErrorReport.h"
#include "platform/ExeFolder.h"
#include "platform/Path.h"
#include "platform/Terminal.h"
#include "win32app/TfmMain.h"
#include "win32app/Win32Dialogs.h"
#include "win32app/Win32PackProgress.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  varnock::win32::BecomeDpiAware();
  const std::vector<std::string> arguments = varnock::ProgramArguments(0, nullptr);
  // The settings file is named after the program, beside it.
  std::wstring program(32768, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  varnock::Win32Dialogs dialogs;
  try {
    varnock::win32::TfmMain window(varnock::ExecutableFolder(),
                                   varnock::SettingsPathFor(varnock::win32::Narrow(program)), dialogs,
                                   [](HWND owner) { return std::make_unique<varnock::Win32PackProgress>(owner); });
    dialogs.SetOwner(window.Handle());
    window.QuitOnClose(true);
    window.Show(showCommand);
    // "varnock.exe FILE.vkp", as Explorer opens a project.
    if (!arguments.empty()) window.OpenProjectFile(varnock::FullPathOf(arguments[0]));
    return window.Run();
  } catch (const std::exception& error) {
    // Only a window that cannot be made at all ends here; everything a
    // command meets is reported by the window itself.
    varnock::ShowErrorReport(dialogs, error.what());
    return 1;
  }
}
