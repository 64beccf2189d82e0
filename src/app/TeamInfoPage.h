// The "Team Info & Options" page: team information, greetings, the
// release file name options, the charset, its DOS page and the names in
// the archive.
#pragma once

#include <QWidget>
#include <string>

#include "release/ReleaseInfo.h"
#include "session/ReleaseOptions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace varnock {

class ArchiveNamesGroup;
class CharsetGroup;

class TeamInfoPage : public QWidget {
  Q_OBJECT

 public:
  explicit TeamInfoPage(QWidget* parent);

  // The space-replacement box's text: empty or one character.
  std::string InsteadSpaceText() const;
  void SetInsteadSpaceText(const std::string& text);
  bool LowerCaseTicked() const;
  void SetLowerCaseTicked(bool ticked);
  CharsetGroup* Charset() const { return rgrCharset_; }
  // "DOS page:" CP866 or CP437, for the DOS charset.
  varnock::DosPage DosPage() const;
  void SetDosPage(varnock::DosPage page);
  ArchiveNamesGroup* ArchiveNames() const { return rgrArchiveNames_; }
  // "Write SFV file": Pack it! writes the archive's SFV beside it.
  bool WriteSfvTicked() const;
  void SetWriteSfvTicked(bool ticked);
  // Every option the page shows, read and shown at once.
  ReleaseOptions Options() const;
  void ShowOptions(const ReleaseOptions& options);

 signals:
  // The space-replacement box lost the input focus inside the window.
  void insteadSpaceExit();
  void lowerCaseClicked();
  // The charset or the DOS page changed: the previews' page may have.
  void previewPageChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPlainTextEdit* memTeamInfo_;
  QPlainTextEdit* memGreets_;
  QLineEdit* edInsteadSpace_;
  QCheckBox* chkLowerCase_;
  QCheckBox* chkWriteSfv_;
  CharsetGroup* rgrCharset_;
  QComboBox* cbDosPage_;
  ArchiveNamesGroup* rgrArchiveNames_;
};

}  // namespace varnock
