// Makers for the record's controls, so both record pages share one look:
// fixed-pitch boxes, captions in the window font, no scroll bars.
#pragma once

#include <QString>
#include <string>

#include "platform/Text.h"
#include "release/ReleaseInfo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRect;
class QWidget;

namespace varnock {

QLabel* MakeCaption(const QString& text, int left, int top, QWidget* parent);
QLineEdit* MakeEdit(const QString& name, int left, int top, int width, int height, QWidget* parent);
QComboBox* MakeCombo(const QString& name, int left, int top, int width, QWidget* parent);
// The memo of a field of the record, named as the field, at `place`; a
// field whose lines wrap lays them out by the renderer's wrap rule.
QPlainTextEdit* MakeMemo(const char* field, const QRect& place, QWidget* parent);

// A box that changes its value on the wheel (combo box, date box) takes the
// wheel only while it has the focus: resting the mouse over it and scrolling
// must not change the record, nor let a picked release type replace notes.
void TakeWheelOnlyWithFocus(QWidget& box);

// The caption a record field's control is labelled with: the table's,
// followed by ":".
QString FieldCaption(const char* name);

// Texts of the record's boxes as the record holds them (UTF-8), both ways.
// A text set shows from its start, as a box does that was filled in.
std::string EditText(const QLineEdit& edit);
void SetEditText(QLineEdit& edit, const std::string& text);
std::string ComboText(const QComboBox& combo);
void SetComboText(QComboBox& combo, const std::string& text);
// The drop-down list, replacing what it held; the typed text stays.
void SetComboList(QComboBox& combo, const LineList& entries);

// The whole record from the controls under `root`, and back, field by
// field as the table of fields names them.
TReleaseInfo ReadRecord(const QWidget& root);
void ApplyRecord(QWidget& root, const TReleaseInfo& record);
// One field only, by its control's name.
void ApplyRecordField(QWidget& root, const TReleaseInfo& record, const char* name);

}  // namespace varnock
