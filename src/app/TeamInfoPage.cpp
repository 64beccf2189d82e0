// The "Team Info & Options" page.
#include "app/TeamInfoPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/ArchiveNamesGroup.h"
#include "app/CharsetGroup.h"
#include "app/Looks.h"
#include "app/QtText.h"
#include "app/RecordWidgets.h"
#include "session/WindowTexts.h"

namespace varnock {

// Builds the page at fixed pixel places: the two memo frames stacked one row apart, the options
// line below them, then the charset group, its DOS page box and the archive-names group side by
// side, each 4 pixels after the one before (248+4=252, 252+96+4=352).
TeamInfoPage::TeamInfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageTeamInfo"));

  // Each memo in a frame captioned with its field.
  auto framedMemo = [this](const char* name, int top) {
    auto* frame = new QGroupBox(FieldCaption(name), this);
    frame->setGeometry(kPageInset, top, 567, 171);
    SetFrameLook(*frame);
    return MakeMemo(name, QRect(12, 16, 547, 141), frame);
  };
  // The first frame ends at 2+171=173, so the second starts at 174; the options frame follows at
  // 174+171+1=346.
  memTeamInfo_ = framedMemo("memTeamInfo", 2);
  memGreets_ = framedMemo("memGreets", 174);

  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  options->setGeometry(kPageInset, 346, 567, 48);
  SetFrameLook(*options);
  edInsteadSpace_ = MakeEdit(QStringLiteral("edInsteadSpace"), 12, 18, 37, 21, options);
  // Holds the box to empty or one character, as InsteadSpaceText promises.
  edInsteadSpace_->setMaxLength(1);
  // Lets eventFilter see this box's focus loss and turn it into insteadSpaceExit.
  edInsteadSpace_->installEventFilter(this);
  MakeCaption(QStringLiteral("Instead of Spaces in Release filename"), 54, 24, options);
  chkLowerCase_ = new QCheckBox(QStringLiteral("Use lower case in Release filename"), options);
  chkLowerCase_->setObjectName(QStringLiteral("chkLowerCase"));
  chkLowerCase_->setGeometry(252, 23, 200, 17);
  // A click, not a change by the program, is what the option follows.
  connect(chkLowerCase_, &QCheckBox::clicked, this, [this] { emit lowerCaseClicked(); });
  chkWriteSfv_ = new QCheckBox(QStringLiteral("Write SFV file"), options);
  chkWriteSfv_->setObjectName(QStringLiteral("chkWriteSfv"));
  chkWriteSfv_->setGeometry(456, 23, 106, 17);
  chkWriteSfv_->setStatusTip(QString::fromLatin1(kWriteSfvHint));

  rgrCharset_ = new CharsetGroup(this);
  rgrCharset_->setGeometry(kPageInset, 396, 248, 44);
  SetFrameLook(*rgrCharset_);
  // The page the DOS charset writes in, beside the charset it belongs to.
  auto* dosPage = new QGroupBox(QStringLiteral("DOS page:"), this);
  dosPage->setObjectName(QStringLiteral("grpDosPage"));
  dosPage->setGeometry(kPageInset + 252, 396, 96, 44);
  SetFrameLook(*dosPage);
  cbDosPage_ = new QComboBox(dosPage);
  cbDosPage_->setObjectName(QStringLiteral("cbDosPage"));
  // Index 0 is CP866 and index 1 CP437; DosPage and SetDosPage depend on this order.
  cbDosPage_->addItems({QStringLiteral("CP866"), QStringLiteral("CP437")});
  cbDosPage_->setGeometry(12, 18, 72, 19);
  TakeWheelOnlyWithFocus(*cbDosPage_);
  // It applies to the DOS charset only: with Windows-1251 it rests.
  connect(rgrCharset_->Item(0), &QRadioButton::toggled, cbDosPage_,
          [this](bool windows) { cbDosPage_->setEnabled(!windows); });
  // Each item's toggle emits, so a switch that unticks one item and ticks the other emits the
  // signal twice.
  for (int item = 0; item < 2; ++item)
    connect(rgrCharset_->Item(item), &QRadioButton::toggled, this, [this] { emit previewPageChanged(); });
  // Unlike the lower-case box, a change made by the program (SetDosPage, ShowOptions) emits this
  // too.
  connect(cbDosPage_, &QComboBox::currentIndexChanged, this, [this] { emit previewPageChanged(); });
  rgrArchiveNames_ = new ArchiveNamesGroup(this);
  rgrArchiveNames_->setGeometry(kPageInset + 352, 396, 215, 44);
  SetFrameLook(*rgrArchiveNames_);

  // Tab runs through the charset and DOS page before the options line above them, then ends in the
  // archive-names group.
  setTabOrder(memTeamInfo_, memGreets_);
  setTabOrder(memGreets_, rgrCharset_->Item(0));
  setTabOrder(rgrCharset_->Item(0), rgrCharset_->Item(1));
  setTabOrder(rgrCharset_->Item(1), cbDosPage_);
  setTabOrder(cbDosPage_, edInsteadSpace_);
  setTabOrder(edInsteadSpace_, chkLowerCase_);
  setTabOrder(chkLowerCase_, chkWriteSfv_);
  setTabOrder(chkWriteSfv_, rgrArchiveNames_->Item(0));
  setTabOrder(rgrArchiveNames_->Item(0), rgrArchiveNames_->Item(1));
}

bool TeamInfoPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edInsteadSpace_ && event->type() == QEvent::FocusOut) {
    // Leaving the window (for another window, a menu or a dialog) keeps
    // the focus in the box: it has not been left.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      emit insteadSpaceExit();
    }
  }
  // The focus event is only watched, never eaten: the box still gets it.
  return QWidget::eventFilter(watched, event);
}

std::string TeamInfoPage::InsteadSpaceText() const { return EditText(*edInsteadSpace_); }

void TeamInfoPage::SetInsteadSpaceText(const std::string& text) { SetEditText(*edInsteadSpace_, text); }

bool TeamInfoPage::LowerCaseTicked() const { return chkLowerCase_->isChecked(); }

// setChecked emits no clicked, so this never sends lowerCaseClicked.
void TeamInfoPage::SetLowerCaseTicked(bool ticked) { chkLowerCase_->setChecked(ticked); }

bool TeamInfoPage::WriteSfvTicked() const { return chkWriteSfv_->isChecked(); }

void TeamInfoPage::SetWriteSfvTicked(bool ticked) { chkWriteSfv_->setChecked(ticked); }

varnock::DosPage TeamInfoPage::DosPage() const {
  // Any index but 1, including -1 on an empty box, reads as CP866.
  return cbDosPage_->currentIndex() == 1 ? varnock::DosPage::Cp437 : varnock::DosPage::Cp866;
}

void TeamInfoPage::SetDosPage(varnock::DosPage page) {
  cbDosPage_->setCurrentIndex(page == varnock::DosPage::Cp437 ? 1 : 0);
}

ReleaseOptions TeamInfoPage::Options() const {
  // The braces fill ReleaseOptions in its member order: charset item, DOS page, lower case, UTF-8
  // archive names, SFV.
  return {rgrCharset_->SelectedItem(), DosPage(), LowerCaseTicked(), rgrArchiveNames_->Utf8Chosen(), WriteSfvTicked()};
}

void TeamInfoPage::ShowOptions(const ReleaseOptions& options) {
  // The charset goes first so that its toggle has set the DOS page box's enabled state before the
  // page is chosen; SetDosPage's index change then emits previewPageChanged.
  rgrCharset_->SelectItem(options.charsetItem);
  SetDosPage(options.dosPage);
  rgrArchiveNames_->ChooseUtf8(options.utf8ArchiveNames);
  SetLowerCaseTicked(options.lowerCase);
  SetWriteSfvTicked(options.writeSfv);
}

}  // namespace varnock
