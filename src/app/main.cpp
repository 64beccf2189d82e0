// Varnock's entry: the application object, its title and tooltip timing,
// the main window, a project named on the command line and the message loop.
#include <QApplication>
#include <QFileInfo>
#include <clocale>

#include "app/ImageList.h"
#include "app/Looks.h"
#include "app/TfmMain.h"
#include "platform/ExeFolder.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnock"));
  varnock::TfmMain window(varnock::ExecutableFolder(),
                          varnock::SettingsPathFor(QCoreApplication::applicationFilePath().toStdString()));
  QApplication::setWindowIcon(window.windowIcon());
  varnock::SetToolTipDuration(window, varnock::kToolTipMilliseconds);
  window.show();
  // "varnock FILE.vkp", as a file manager opens a project: Qt has taken its
  // own options out of the arguments by now.
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1) window.OpenProjectFile(QFileInfo(arguments.at(1)).absoluteFilePath().toStdString());
  return application.exec();
}
