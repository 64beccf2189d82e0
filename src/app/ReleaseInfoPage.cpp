// The "Release Information" page.
#include "app/ReleaseInfoPage.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/CaseLineEdit.h"
#include "app/Looks.h"
#include "app/QtText.h"
#include "app/RecordWidgets.h"

namespace varnock {
namespace {

QGroupBox* MakeFrame(const QString& title, int left, int top, int width, int height, QWidget* parent) {
  auto* frame = new QGroupBox(title, parent);
  frame->setGeometry(kPageInset + left, top, width, height);
  SetFrameLook(*frame);
  return frame;
}

// The release date: Tab stops at it once and then leaves it, as at every
// other box; the arrow keys move between its day, month and year and
// change them.
class ReleaseDateEdit : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        // The widget's own move to the next box, past the date box's sections.
        QAbstractSpinBox::focusNextPrevChild(forward);
        return true;
      }
    }
    return QDateEdit::event(event);
  }
};

// A labelled edit: the caption stands 3 pixels above the box.
QLineEdit* MakeLabelledEdit(const QString& name, const QString& caption, int left, int top, QWidget* parent) {
  MakeCaption(caption, left, top - 3 - 13, parent);
  return MakeEdit(name, left, top, 179, 19, parent);
}

}  // namespace

ReleaseInfoPage::ReleaseInfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageReleaseInfo"));

  QGroupBox* application = MakeFrame(QStringLiteral("Application"), 0, 0, 567, 61, this);
  edAppName_ = MakeLabelledEdit(QStringLiteral("edAppName"), QStringLiteral("Name {A}:"), 12, 30, application);
  edCopyright_ =
      MakeLabelledEdit(QStringLiteral("edCopyright"), QStringLiteral("Copyright {Y}:"), 195, 30, application);
  edURL_ = MakeLabelledEdit(QStringLiteral("edURL"), QStringLiteral("URL {U}:"), 378, 30, application);
  edAppName_->installEventFilter(this);

  // Two rows of four captioned boxes, 138 pixels apart.
  auto captions = [](QWidget* frame, std::initializer_list<const char*> texts) {
    int left = 12;
    for (const char* text : texts) {
      MakeCaption(QString::fromLatin1(text), left, 18, frame);
      left += 138;
    }
  };
  QGroupBox* members = MakeFrame(QStringLiteral("Members info"), 0, 60, 567, 67, this);
  captions(members, {"Team Name {T}:", "Supplied by {S}:", "Cracked by {C}:", "Packaged by {P}:"});
  cbTeamName_ = MakeCombo(QStringLiteral("cbTeamName"), 12, 36, 133, members);
  cbSupplied_ = MakeCombo(QStringLiteral("cbSupplied"), 150, 36, 133, members);
  cbCracked_ = MakeCombo(QStringLiteral("cbCracked"), 288, 36, 133, members);
  cbPackaged_ = MakeCombo(QStringLiteral("cbPackaged"), 426, 36, 133, members);

  QGroupBox* release = MakeFrame(QStringLiteral("Release Info"), 0, 126, 567, 313, this);
  captions(release, {"Release type {R}:", "Protection {E}:", "Operating system {O}:", "Release date {D}:"});
  cbReleaseType_ = MakeCombo(QStringLiteral("cbReleaseType"), 12, 36, 133, release);
  cbProtection_ = MakeCombo(QStringLiteral("cbProtection"), 150, 36, 133, release);
  cbOS_ = MakeCombo(QStringLiteral("cbOS"), 288, 36, 133, release);

  dtReleaseDate_ = new ReleaseDateEdit(release);
  dtReleaseDate_->setObjectName(QStringLiteral("dtReleaseDate"));
  dtReleaseDate_->setFont(FixedFont());
  dtReleaseDate_->setCalendarPopup(true);
  dtReleaseDate_->setDisplayFormat(QtDateFormat(ShortDateFormat::Current().Pattern()));
  dtReleaseDate_->setGeometry(426, 36, 133, 19);
  TakeWheelOnlyWithFocus(*dtReleaseDate_);
  {
    // Days of the neighbouring months are drawn in the disabled text colour.
    QCalendarWidget* calendar = dtReleaseDate_->calendarWidget();
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 128, 128));
    calendar->setPalette(palette);
  }

  MakeCaption(QStringLiteral("Release size {Z}:"), 12, 66, release);
  MakeCaption(QStringLiteral("Release filename:"), 272, 66, release);
  MakeCaption(QStringLiteral("Suffix:"), 478, 66, release);
  cbReleaseSize_ = MakeCombo(QStringLiteral("cbReleaseSize"), 12, 84, 110, release);
  edFileName_ = new CaseLineEdit(QStringLiteral("edFileName"), release);
  edFileName_->setFont(FixedFont());
  edFileName_->setGeometry(127, 84, 257, 19);
  edFileNameType_ = new CaseLineEdit(QStringLiteral("edFileNameType"), release);
  edFileNameType_->setFont(FixedFont());
  edFileNameType_->setGeometry(384, 84, 73, 19);
  cbSuffix_ = MakeCombo(QStringLiteral("cbSuffix"), 462, 84, 73, release);
  MakeCaption(QStringLiteral(".zip"), 538, 90, release);

  MakeCaption(QStringLiteral("Release iNFO {N}:"), 12, 108, release);
  memDesc_ = MakeMemo(QStringLiteral("memDesc"), true, 12, 124, 547, 80, release);
  MakeCaption(QStringLiteral("Installation {I}:"), 12, 210, release);
  memInstall_ = MakeMemo(QStringLiteral("memInstall"), true, 12, 226, 547, 80, release);

  connect(cbReleaseType_, &QComboBox::activated, this, [this] { emit releaseTypePicked(); });

  // cbSuffix comes last, after the memos.
  QWidget* order[] = {edAppName_,  edCopyright_,    edURL_,        cbTeamName_, cbSupplied_,    cbCracked_,
                      cbPackaged_, cbReleaseType_,  cbProtection_, cbOS_,       dtReleaseDate_, cbReleaseSize_,
                      edFileName_, edFileNameType_, memDesc_,      memInstall_, cbSuffix_};
  for (size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

bool ReleaseInfoPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edAppName_) {
    // Only the release of a key pressed here counts: the Enter that closes
    // a dialog is released after the focus came back, and must not act.
    switch (event->type()) {
      case QEvent::KeyPress: appNameKeysDown_.insert(static_cast<QKeyEvent*>(event)->key()); break;
      case QEvent::KeyRelease:
        if (appNameKeysDown_.remove(static_cast<QKeyEvent*>(event)->key())) emit appNameKeyReleased();
        break;
      case QEvent::FocusOut: appNameKeysDown_.clear(); break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ReleaseInfoPage::ReadInto(TReleaseInfo& record) const {
  record.edAppName = EditBytes(*edAppName_);
  record.edCopyright = EditBytes(*edCopyright_);
  record.edURL = EditBytes(*edURL_);
  record.cbTeamName = ComboBytes(*cbTeamName_);
  record.cbSupplied = ComboBytes(*cbSupplied_);
  record.cbCracked = ComboBytes(*cbCracked_);
  record.cbPackaged = ComboBytes(*cbPackaged_);
  record.cbReleaseType = ComboBytes(*cbReleaseType_);
  record.cbProtection = ComboBytes(*cbProtection_);
  record.cbOS = ComboBytes(*cbOS_);
  const QDate date = dtReleaseDate_->date();
  record.dtReleaseDate = Date{date.year(), date.month(), date.day()};
  record.cbReleaseSize = ComboBytes(*cbReleaseSize_);
  record.edFileName = EditBytes(*edFileName_);
  record.edFileNameType = EditBytes(*edFileNameType_);
  record.cbSuffix = ComboBytes(*cbSuffix_);
  record.memDesc = MemoTextBytes(*memDesc_);
  record.memInstall = MemoTextBytes(*memInstall_);
}

void ReleaseInfoPage::Apply(const TReleaseInfo& record) {
  SetEditBytes(*edAppName_, record.edAppName);
  SetEditBytes(*edCopyright_, record.edCopyright);
  SetEditBytes(*edURL_, record.edURL);
  SetComboBytes(*cbTeamName_, record.cbTeamName);
  SetComboBytes(*cbSupplied_, record.cbSupplied);
  SetComboBytes(*cbCracked_, record.cbCracked);
  SetComboBytes(*cbPackaged_, record.cbPackaged);
  SetComboBytes(*cbReleaseType_, record.cbReleaseType);
  SetComboBytes(*cbProtection_, record.cbProtection);
  SetComboBytes(*cbOS_, record.cbOS);
  SetReleaseDate(record.dtReleaseDate);
  SetComboBytes(*cbReleaseSize_, record.cbReleaseSize);
  SetEditBytes(*edFileName_, record.edFileName);
  SetEditBytes(*edFileNameType_, record.edFileNameType);
  SetComboBytes(*cbSuffix_, record.cbSuffix);
  SetMemoTextBytes(*memDesc_, record.memDesc);
  SetMemoTextBytes(*memInstall_, record.memInstall);
}

void ReleaseInfoPage::SetLists(const PickLists& lists) {
  SetComboList(*cbTeamName_, lists.teamNames);
  SetComboList(*cbSupplied_, lists.members);
  SetComboList(*cbCracked_, lists.members);
  SetComboList(*cbPackaged_, lists.members);
  SetComboList(*cbReleaseType_, lists.releaseTypes);
  SetComboList(*cbReleaseSize_, lists.releaseSizes);
  SetComboList(*cbProtection_, lists.protections);
  SetComboList(*cbOS_, lists.operatingSystems);
  SetComboList(*cbSuffix_, lists.suffixes);
}

std::string ReleaseInfoPage::ReleaseTypeText() const { return ComboBytes(*cbReleaseType_); }

void ReleaseInfoPage::SetInstallationNotes(const std::string& notes) { SetMemoTextBytes(*memInstall_, notes); }

void ReleaseInfoPage::SetFileName(const std::string& name) { SetEditBytes(*edFileName_, name); }

void ReleaseInfoPage::SetFileNameType(const std::string& type) { SetEditBytes(*edFileNameType_, type); }

void ReleaseInfoPage::SetFileNameLowerMode(bool lower) {
  edFileName_->SetLowerMode(lower);
  edFileNameType_->SetLowerMode(lower);
}

void ReleaseInfoPage::SetReleaseDate(const Date& date) {
  dtReleaseDate_->setDate(QDate(date.year, date.month, date.day));
}

}  // namespace varnock
