// Qt message boxes, file dialogs, folder choosers and the file browser.
#include "app/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "app/QtText.h"
#include "platform/Path.h"

namespace varnock {
namespace {

constexpr int kMinimumBoxWidth = 260;
// Frame icon, minimise and close buttons and the borders of a title bar.
constexpr int kFrameAllowance = 170;

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// A file dialog set up as the request says. Qt's own dialog is used so the
// start folder, filter and typed names behave alike on every desktop.
void Prepare(QFileDialog& dialog, const FileDialogRequest& request) {
  dialog.setObjectName(FromUtf8(request.name));
  dialog.setWindowTitle(FromUtf8(request.title));
  if (!request.folder.empty() && QDir(FromUtf8(request.folder)).exists()) {
    dialog.setDirectory(FromUtf8(request.folder));
  }
  dialog.setNameFilter(FromUtf8(request.filter));
  if (!request.defaultSuffix.empty()) {
    dialog.setDefaultSuffix(FromUtf8(request.defaultSuffix));
  }
  if (!request.fileName.empty()) {
    dialog.selectFile(FromUtf8(request.fileName));
  }
}

// The names in a file dialog's name box: each quoted one when there are
// quotes, otherwise the whole text.
QStringList TypedNames(const QString& text) {
  if (!text.contains(u'"')) return text.isEmpty() ? QStringList() : QStringList{text};
  QStringList names;
  const QStringList parts = text.split(u'"');
  // Odd parts are inside the quotes; the even ones only separate them.
  for (qsizetype i = 1; i < parts.size(); i += 2) {
    if (!parts[i].isEmpty()) names.push_back(parts[i]);
  }
  return names;
}

// Both choosers open with the folder they were given selected, or the
// nearest folder above it that still exists: left alone, Qt's dialog would
// open wherever the last file dialog was.
void BrowseForFolderInit(QFileDialog& dialog, const std::string& folder) {
  if (folder.empty()) return;
  QDir dir(FromUtf8(folder));
  while (!dir.exists() && !dir.isRoot()) {
    if (!dir.cdUp()) break;
  }
  if (dir.exists()) dialog.setDirectory(dir.absolutePath());
}

// Qt's own save dialog greys its Save button, without a word, while the
// typed name is longer than the file system takes. This one says why under
// the name, and counts as the file system does: in bytes, with the default
// suffix the dialog adds, so a name of fewer characters but more bytes than
// fit is stopped here too rather than by an error after the dialog.
class SaveFileDialog : public QFileDialog {
 public:
  explicit SaveFileDialog(QWidget* owner) : QFileDialog(owner) {}

  // Call once the dialog is set up; a native dialog has no name box to watch.
  void WatchNameLength() {
    edit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (edit_ == nullptr || grid == nullptr) return;
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("lbNameTooLong"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    grid->addWidget(note_, grid->rowCount(), 0, 1, grid->columnCount());
    // After Qt's own check of the name, so that Save stays grey here.
    connect(edit_, &QLineEdit::textChanged, this, [this] { CheckName(); });
    connect(this, &QFileDialog::directoryEntered, this, [this] { CheckName(); });
    CheckName();
  }

  void accept() override {
    if (CheckName()) QFileDialog::accept();
  }

 private:
  // True when the typed name fits; otherwise shows why and greys Save.
  bool CheckName() {
    if (edit_ == nullptr) return true;
    const std::vector<std::string> elements = PathSegments(ToUtf8(edit_->text()));
    const QString suffix = defaultSuffix();
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      std::size_t size = elements[i].size();
      if (i + 1 == elements.size() && !suffix.isEmpty() && QFileInfo(FromUtf8(elements[i])).suffix().isEmpty())
        size += 1 + ToUtf8(suffix).size();
      bytes = std::max(bytes, size);
    }
    const std::size_t limit = LongestNameBytes(ToUtf8(directory().absolutePath()));
    const bool fits = bytes <= limit;
    if (!fits) {
      note_->setText(QStringLiteral("The file name is too long: it has %1 bytes, and the file system takes at most %2.")
                         .arg(bytes)
                         .arg(limit));
      if (auto* buttons = findChild<QDialogButtonBox*>()) {
        if (QPushButton* save = buttons->button(QDialogButtonBox::Save)) save->setEnabled(false);
      }
    }
    note_->setVisible(!fits);
    return fits;
  }

  QLineEdit* edit_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace

MessageAnswer QtDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons,
                                     MessageIcon icon) {
  QMessageBox box(ToQt(icon), FromUtf8(caption), FromUtf8(text), QMessageBox::NoButton, owner_);
  box.setTextFormat(Qt::PlainText);
  // A short text gives a box narrower than its caption, which the window
  // manager then cuts ("Informa..."): keep room for the caption and the
  // frame's own buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int captionWidth =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box.windowTitle());
    const int width = std::max(kMinimumBoxWidth, captionWidth + kFrameAllowance);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  switch (buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setEscapeButton(QMessageBox::Ok);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case MessageButtons::AbortRetryIgnore:
      box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
      box.setEscapeButton(QMessageBox::Abort);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Abort: return MessageAnswer::Abort;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    case QMessageBox::Ignore: return MessageAnswer::Ignore;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: break;
  }
  return ClosedBoxAnswer(buttons);
}

std::optional<std::string> QtDialogs::ChooseOpenFile(const FileDialogRequest& request) {
  QFileDialog dialog(owner_);
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A typed name of a file that does not exist is taken as it stands.
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToUtf8(dialog.selectedFiles().constFirst());
}

ChosenFiles QtDialogs::ChooseOpenFiles(const FileDialogRequest& request) {
  QFileDialog dialog(owner_);
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The name box is read below for every name; at a line edit's usual
  // limit of 32,767 characters a few thousand names selected in the list
  // would be cut short there, the last of them cut in the middle.
  if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setMaxLength(std::numeric_limits<int>::max());
  ChosenFiles chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  const QDir folder = dialog.directory();
  chosen.folder = ToUtf8(folder.absolutePath());
  // Qt selects the typed names its filter shows and then returns only
  // those, so a typed name the filter hides would be dropped without a word.
  // The name box holds every name, clicked or typed: it is read as Qt
  // reads it ("a" "b" for several, the whole text for one).
  const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QStringList typed = edit != nullptr ? TypedNames(edit->text()) : QStringList();
  for (const QString& name : typed.isEmpty() ? dialog.selectedFiles() : typed) {
    chosen.files.push_back(ToUtf8(QDir::cleanPath(folder.absoluteFilePath(name))));
  }
  return chosen;
}

std::optional<std::string> QtDialogs::ChooseSaveFile(const FileDialogRequest& request) {
  SaveFileDialog dialog(owner_);
  Prepare(dialog, request);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.WatchNameLength();
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToUtf8(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtDialogs::ChooseFolder(FolderChooserStyle style, const std::string& title,
                                                   const std::string& startFolder) {
  QFileDialog dialog(owner_, FromUtf8(title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (style == FolderChooserStyle::NewStyle) {
    // Qt's own dialog has the edit box for a typed path.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  }
  BrowseForFolderInit(dialog, startFolder);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return ToUtf8(dialog.selectedFiles().constFirst());
}

void QtDialogs::OpenFolder(const std::string& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(folder)));
}

}  // namespace varnock
