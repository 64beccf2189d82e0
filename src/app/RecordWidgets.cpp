// The record's controls and their byte texts.
#include "app/RecordWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cmath>

#include "app/Looks.h"
#include "app/MemoWrapLayout.h"
#include "app/QtText.h"
#include "release/ReleaseFields.h"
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

// A record memo with its border filled in as one-pixel bands inside its
// edges. The style strokes the border as a line centred on the edge, half
// of it outside the memo; at a fractional scale factor that outer half can
// be all of the line a device pixel gets, and the memo's clip cuts it, so
// the top, left or right border vanished, as the memo's place rounded.
class RecordMemo : public QPlainTextEdit {
 public:
  explicit RecordMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(1, 1, 1, 1);
  }

 protected:
  bool event(QEvent* event) override {
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint) {
      QPainter painter(this);
      // The colour the style gives a text box's border.
      const QColor border = palette().color(QPalette::Window).darker(140).lighter(108);
      const qreal w = width(), h = height();
      painter.fillRect(QRectF(0, 0, w, 1), border);
      painter.fillRect(QRectF(0, h - 1, w, 1), border);
      painter.fillRect(QRectF(0, 0, 1, h), border);
      painter.fillRect(QRectF(w - 1, 0, 1, h), border);
    }
    return handled;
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

QPlainTextEdit* MakeMemo(const char* field, const QRect& place, QWidget* parent) {
  auto* memo = new RecordMemo(parent);
  memo->setObjectName(QString::fromLatin1(field));
  if (FieldNamed(field).wraps) {
    // Qt's own line breaking cuts after "-" and "/" and lets spaces hang;
    // the renderer's rule decides instead, so screen and NFO agree.
    auto* document = new QTextDocument(memo);
    document->setDocumentLayout(new MemoWrapLayout(document));
    memo->setDocument(document);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAnywhere);
  } else {
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  }
  memo->setTabChangesFocus(true);
  memo->setFont(FixedFont());
  // A tab is one byte, so it takes one column, as in the NFO.
  memo->setTabStopDistance(QFontMetricsF(memo->font()).horizontalAdvance(QLatin1Char('x')));
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setGeometry(place);
  return memo;
}

QString FieldCaption(const char* name) { return QString::fromLatin1(FieldNamed(name).caption) + QLatin1Char(':'); }

std::string EditText(const QLineEdit& edit) { return ToUtf8(edit.text()); }

void SetEditText(QLineEdit& edit, const std::string& text) {
  edit.setText(FromUtf8(text));
  edit.setCursorPosition(0);
}

std::string ComboText(const QComboBox& combo) { return ToUtf8(combo.currentText()); }

void SetComboText(QComboBox& combo, const std::string& text) {
  combo.setEditText(FromUtf8(text));
  if (QLineEdit* edit = combo.lineEdit()) edit->setCursorPosition(0);
}

void SetComboList(QComboBox& combo, const LineList& entries) {
  const QString text = combo.currentText();
  combo.clear();
  QStringList items;
  items.reserve(static_cast<qsizetype>(entries.size()));
  for (const std::string& entry : entries) items.append(FromUtf8(entry));
  combo.addItems(items);
  combo.setEditText(text);
}

TReleaseInfo ReadRecord(const QWidget& root) {
  TReleaseInfo record;
  for (const ReleaseField& field : kReleaseFields) {
    QWidget* control = root.findChild<QWidget*>(QString::fromLatin1(field.name));
    if (const auto* date = qobject_cast<const QDateEdit*>(control)) {
      const QDate shown = date->date();
      record.dtReleaseDate = Date{shown.year(), shown.month(), shown.day()};
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
      record.*field.text = EditText(*edit);
    } else if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
      record.*field.text = ComboText(*combo);
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
      record.*field.text = MemoUtf8(*memo->document());
    }
  }
  return record;
}

namespace {

void ApplyField(QWidget& root, const TReleaseInfo& record, const ReleaseField& field) {
  QWidget* control = root.findChild<QWidget*>(QString::fromLatin1(field.name));
  if (auto* date = qobject_cast<QDateEdit*>(control)) {
    date->setDate(QDate(record.dtReleaseDate.year, record.dtReleaseDate.month, record.dtReleaseDate.day));
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    SetEditText(*edit, record.*field.text);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    SetComboText(*combo, record.*field.text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setPlainText(MemoTextFromUtf8(record.*field.text));
  }
}

}  // namespace

void ApplyRecord(QWidget& root, const TReleaseInfo& record) {
  for (const ReleaseField& field : kReleaseFields) ApplyField(root, record, field);
}

void ApplyRecordField(QWidget& root, const TReleaseInfo& record, const char* name) {
  ApplyField(root, record, FieldNamed(name));
}

}  // namespace varnock
