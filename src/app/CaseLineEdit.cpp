// Lower-case mode for the release file name fields.
#include "app/CaseLineEdit.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace varnock {

CaseLineEdit::CaseLineEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  // textChanged covers both typing and text set by the program.
  connect(this, &QLineEdit::textChanged, this, [this] { Lower(); });
}

void CaseLineEdit::SetLowerMode(bool lower) {
  if (lower_ == lower) {
    return;
  }
  lower_ = lower;
  Lower();
}

void CaseLineEdit::Lower() {
  if (!lower_) {
    return;
  }
  // The same small letters as the names the core makes, in every front end.
  const QString current = text();
  const QString lowered = QString::fromStdString(FoldLetterCase(current.toStdString()));
  if (lowered == current) {
    return;
  }
  const int cursor = cursorPosition();
  setText(lowered);
  setCursorPosition(std::min(cursor, static_cast<int>(lowered.size())));
}

}  // namespace varnock
