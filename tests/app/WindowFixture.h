// One window per test in a temporary executable folder, with scripted
// dialogs and helpers to find widgets by name.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "app/TfmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace varnock::test {

class WindowTest : public ::testing::Test {
 protected:
  // Data and templates as shipped, beside the "executable".
  void CopyShippedData();
  void CopyShippedTemplates();
  void WriteSettingsFile(const std::string& text) { folder_.Write("varnock.ini", text); }
  std::string SettingsFile() const { return folder_.Read("varnock.ini"); }
  std::string SettingsPath() const { return folder_.File("varnock.ini"); }

  // Makes and shows the window as the program does at start.
  TfmMain& Open();
  // Shows it and gives it the focus, for tests that need real focus moves.
  void ShowActive();

  template <class T>
  T* Find(const char* name) const {
    T* widget = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // A tool button clicked with the mouse.
  void Click(const char* button);

  void TearDown() override { window_.reset(); }

  TempDir folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TfmMain> window_;
};

// Texts of the window as Windows-1251 bytes.
std::string Bytes1251(const QString& text);

}  // namespace varnock::test
