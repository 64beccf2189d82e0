// The record's controls and their byte texts.
#include "app/RecordWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>

#include "app/Looks.h"
#include "app/QtText.h"
#include "render/Render.h"

namespace varnock {
namespace {

class WheelWithFocusOnly : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      auto* box = static_cast<QWidget*>(watched);
      if (!box->hasFocus()) {
        event->ignore();
        return true;
      }
    }
    return false;
  }
};

}  // namespace

void TakeWheelOnlyWithFocus(QWidget& box) {
  // The wheel no longer hands the focus over either; a click or Tab does.
  box.setFocusPolicy(Qt::StrongFocus);
  box.installEventFilter(new WheelWithFocusOnly(&box));
}

QLabel* MakeCaption(const QString& text, int left, int top, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QLineEdit* MakeEdit(const QString& name, int left, int top, int width, int height, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFont(FixedFont());
  edit->setGeometry(left, top, width, height);
  return edit;
}

QComboBox* MakeCombo(const QString& name, int left, int top, int width, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Typed text stays as typed: no completion from the list.
  combo->setCompleter(nullptr);
  combo->setDuplicatesEnabled(true);
  combo->setFont(FixedFont());
  combo->view()->setFont(FixedFont());
  combo->setGeometry(left, top, width, 19);
  TakeWheelOnlyWithFocus(*combo);
  return combo;
}

QTextEdit* MakeMemo(const QString& name, bool wraps, int left, int top, int width, int height, QWidget* parent) {
  auto* memo = new QTextEdit(parent);
  memo->setObjectName(name);
  memo->setAcceptRichText(false);
  memo->setTabChangesFocus(true);
  memo->setFont(FixedFont());
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (wraps) {
    // A column count makes Qt cut inside words; a pixel width of 77 and a
    // half cells of the fixed font breaks at spaces, as the renderer does.
    const qreal cell = QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char('x'));
    memo->setLineWrapMode(QTextEdit::FixedPixelWidth);
    const qreal margins = 2 * memo->document()->documentMargin();
    memo->setLineWrapColumnOrWidth(
        static_cast<int>(std::ceil(cell * (static_cast<qreal>(kMemoWrapColumns) + 0.5) + margins)));
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  } else {
    memo->setLineWrapMode(QTextEdit::NoWrap);
  }
  memo->setGeometry(left, top, width, height);
  return memo;
}

std::string EditBytes(const QLineEdit& edit) { return ToBytes(edit.text()); }

void SetEditBytes(QLineEdit& edit, const std::string& bytes) { edit.setText(FromBytes(bytes)); }

std::string ComboBytes(const QComboBox& combo) { return ToBytes(combo.currentText()); }

void SetComboBytes(QComboBox& combo, const std::string& bytes) { combo.setEditText(FromBytes(bytes)); }

void SetComboList(QComboBox& combo, const LineList& entries) {
  const QString text = combo.currentText();
  combo.clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const std::string& entry : entries) {
    items.append(FromBytes(entry));
  }
  combo.addItems(items);
  combo.setEditText(text);
}

std::string MemoTextBytes(const QTextEdit& memo) { return MemoBytes(*memo.document()); }

void SetMemoTextBytes(QTextEdit& memo, const std::string& bytes) { memo.setPlainText(MemoTextFromBytes(bytes)); }

}  // namespace varnock
