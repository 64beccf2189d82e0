// Varnock's entry: --help and --version before any display is asked for,
// then the application object, its title and tooltip timing, the main
// window, a project named on the command line and the message loop.
#include <QApplication>
#include <QFileInfo>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/ImageList.h"
#include "app/Looks.h"
#include "app/TfmMain.h"
#include "platform/ExeFolder.h"
#include "platform/ProgramFolders.h"
#include "session/ProgramHelp.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  const std::string exeFolder = varnock::ExecutableFolder();
  // The help names the settings file of the program as shipped; the window
  // below names it after the executable it runs as.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const auto answer = varnock::WindowCommandLineAnswer(
          arguments, varnock::ProgramFoldersOf(exeFolder, varnock::SettingsPathFor(exeFolder + "varnock")))) {
    std::cout << *answer << std::flush;
    return std::cout ? 0 : 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnock"));
  varnock::TfmMain window(exeFolder, varnock::SettingsPathFor(QCoreApplication::applicationFilePath().toStdString()));
  QApplication::setWindowIcon(window.windowIcon());
  varnock::SetToolTipDuration(window, varnock::kToolTipMilliseconds);
  window.show();
  // "varnock FILE.vkp", as a file manager opens a project: Qt has taken its
  // own options out of the arguments by now.
  const QStringList left = QCoreApplication::arguments();
  if (left.size() > 1) window.OpenProjectFile(QFileInfo(left.at(1)).absoluteFilePath().toStdString());
  return application.exec();
}
