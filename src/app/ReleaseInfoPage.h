// The "Release Information" page: the record's fields from the application
// name down to the installation notes.
#pragma once

#include <QSet>
#include <QWidget>
#include <string>

#include "release/ReleaseInfo.h"
#include "release/StartRecord.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace varnock {

class CaseLineEdit;

class ReleaseInfoPage : public QWidget {
  Q_OBJECT

 public:
  explicit ReleaseInfoPage(QWidget* parent);

  // The drop-down lists, replacing what they held.
  void SetLists(const PickLists& lists);

  void SetFileName(const std::string& name);
  void SetFileNameLowerMode(bool lower);
  void SetReleaseDate(const Date& date);

  QLineEdit* AppNameEdit() const { return edAppName_; }
  QComboBox* ReleaseTypeBox() const { return cbReleaseType_; }

 signals:
  // Any key released in the application name, whatever it did.
  void appNameKeyReleased();
  // The application name's text changed by the user, however (a paste, a
  // drop, an input method), never by the program.
  void appNameEdited();
  // An entry of the release-type list picked (not typed).
  void releaseTypePicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edAppName_;
  QLineEdit* edCopyright_;
  QLineEdit* edURL_;
  QComboBox* cbTeamName_;
  QComboBox* cbSupplied_;
  QComboBox* cbCracked_;
  QComboBox* cbPackaged_;
  QComboBox* cbReleaseType_;
  QComboBox* cbProtection_;
  QComboBox* cbOS_;
  QDateEdit* dtReleaseDate_;
  QComboBox* cbReleaseSize_;
  CaseLineEdit* edFileName_;
  CaseLineEdit* edFileNameType_;
  QComboBox* cbSuffix_;
  QPlainTextEdit* memDesc_;
  QPlainTextEdit* memInstall_;
  // Keys pressed in the application name and not yet released.
  QSet<int> appNameKeysDown_;
};

}  // namespace varnock
