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
        // The widget's own move to the next box, past the date box's sections:
        // QDateTimeEdit's own would step through them.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QAbstractSpinBox::focusNextPrevChild(forward);
        return true;
      }
    }
    return QDateEdit::event(event);
  }
};

// A labelled edit: the caption stands 3 pixels above the box.
QLineEdit* MakeLabelledEdit(const char* name, int left, int top, QWidget* parent) {
  MakeCaption(FieldCaption(name), left, top - 3 - 13, parent);
  return MakeEdit(QString::fromLatin1(name), left, top, 179, 19, parent);
}

// A combo box for a field of the record, named as the field.
QComboBox* MakeFieldCombo(const char* name, int left, int top, int width, QWidget* parent) {
  return MakeCombo(QString::fromLatin1(name), left, top, width, parent);
}

}  // namespace

ReleaseInfoPage::ReleaseInfoPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pageReleaseInfo"));

  // Each frame ends a row above the next, so that neither draws over the
  // other's edge.
  QGroupBox* application = MakeFrame(QStringLiteral("Application"), 0, 0, 567, 60, this);
  edAppName_ = MakeLabelledEdit("edAppName", 12, 30, application);
  edCopyright_ = MakeLabelledEdit("edCopyright", 195, 30, application);
  edURL_ = MakeLabelledEdit("edURL", 378, 30, application);
  edAppName_->installEventFilter(this);
  connect(edAppName_, &QLineEdit::textEdited, this, [this] { emit appNameEdited(); });

  // Two rows of four captioned boxes, 138 pixels apart.
  auto captions = [](QWidget* frame, std::initializer_list<const char*> fields) {
    int left = 12;
    for (const char* field : fields) {
      MakeCaption(FieldCaption(field), left, 18, frame);
      left += 138;
    }
  };
  QGroupBox* members = MakeFrame(QStringLiteral("Members info"), 0, 60, 567, 66, this);
  captions(members, {"cbTeamName", "cbSupplied", "cbCracked", "cbPackaged"});
  cbTeamName_ = MakeFieldCombo("cbTeamName", 12, 36, 133, members);
  cbSupplied_ = MakeFieldCombo("cbSupplied", 150, 36, 133, members);
  cbCracked_ = MakeFieldCombo("cbCracked", 288, 36, 133, members);
  cbPackaged_ = MakeFieldCombo("cbPackaged", 426, 36, 133, members);

  QGroupBox* release = MakeFrame(QStringLiteral("Release Info"), 0, 126, 567, 313, this);
  captions(release, {"cbReleaseType", "cbProtection", "cbOS", "dtReleaseDate"});
  cbReleaseType_ = MakeFieldCombo("cbReleaseType", 12, 36, 133, release);
  cbProtection_ = MakeFieldCombo("cbProtection", 150, 36, 133, release);
  cbOS_ = MakeFieldCombo("cbOS", 288, 36, 133, release);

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

  MakeCaption(FieldCaption("cbReleaseSize"), 12, 66, release);
  // One caption over the name and its type, which follows it unlabelled.
  MakeCaption(FieldCaption("edFileName"), 272, 66, release);
  MakeCaption(FieldCaption("cbSuffix"), 478, 66, release);
  cbReleaseSize_ = MakeFieldCombo("cbReleaseSize", 12, 84, 110, release);
  edFileName_ = new CaseLineEdit(QStringLiteral("edFileName"), release);
  edFileName_->setFont(FixedFont());
  edFileName_->setGeometry(127, 84, 257, 19);
  edFileNameType_ = new CaseLineEdit(QStringLiteral("edFileNameType"), release);
  edFileNameType_->setFont(FixedFont());
  edFileNameType_->setGeometry(384, 84, 73, 19);
  cbSuffix_ = MakeFieldCombo("cbSuffix", 462, 84, 73, release);
  MakeCaption(QStringLiteral(".zip"), 538, 90, release);

  MakeCaption(FieldCaption("memDesc"), 12, 108, release);
  memDesc_ = MakeMemo("memDesc", QRect(12, 124, 547, 80), release);
  MakeCaption(FieldCaption("memInstall"), 12, 210, release);
  memInstall_ = MakeMemo("memInstall", QRect(12, 226, 547, 80), release);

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

void ReleaseInfoPage::SetFileName(const std::string& name) { SetEditText(*edFileName_, name); }

void ReleaseInfoPage::SetFileNameLowerMode(bool lower) {
  edFileName_->SetLowerMode(lower);
  edFileNameType_->SetLowerMode(lower);
}

void ReleaseInfoPage::SetReleaseDate(const Date& date) {
  dtReleaseDate_->setDate(QDate(date.year, date.month, date.day));
}

}  // namespace varnock
