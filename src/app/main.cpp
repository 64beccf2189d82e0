// Varnock's entry: the application object, its title and tooltip timing,
// the main window and the message loop.
#include <QApplication>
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
  return application.exec();
}
