// Makers for the record's controls, so both record pages share one look:
// fixed-pitch boxes, captions in the window font, no scroll bars.
#pragma once

#include <QString>
#include <string>

#include "platform/Text.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace varnock {

QLabel* MakeCaption(const QString& text, int left, int top, QWidget* parent);
QLineEdit* MakeEdit(const QString& name, int left, int top, int width, int height, QWidget* parent);
QComboBox* MakeCombo(const QString& name, int left, int top, int width, QWidget* parent);
// A memo; a wrapping memo lays its lines out by the renderer's wrap rule.
QPlainTextEdit* MakeMemo(const QString& name, bool wraps, int left, int top, int width, int height, QWidget* parent);

// A box that changes its value on the wheel (combo box, date box) takes the
// wheel only while it has the focus: resting the mouse over it and scrolling
// must not change the record, nor let a picked release type replace notes.
void TakeWheelOnlyWithFocus(QWidget& box);

// Texts of the record's boxes as Windows-1251 bytes, both ways.
std::string EditBytes(const QLineEdit& edit);
void SetEditBytes(QLineEdit& edit, const std::string& bytes);
std::string ComboBytes(const QComboBox& combo);
void SetComboBytes(QComboBox& combo, const std::string& bytes);
void SetComboList(QComboBox& combo, const LineList& entries);
std::string MemoTextBytes(const QPlainTextEdit& memo);
void SetMemoTextBytes(QPlainTextEdit& memo, const std::string& bytes);

}  // namespace varnock
