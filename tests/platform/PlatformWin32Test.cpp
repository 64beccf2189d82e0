// What Windows paths add: '\\' and '/' both separate folders, and a drive
// starts a path.
#include <gtest/gtest.h>

#include "platform/ExeFolder.h"

namespace varnock {
namespace {

TEST(Paths, BothSeparatorsEndAFolderBeforeTheExtension) {
  EXPECT_EQ(SettingsPathFor("C:\\Program Files\\v.1\\varnock.exe"), "C:\\Program Files\\v.1\\varnock.ini");
  EXPECT_EQ(SettingsPathFor("C:/v.1/varnock.exe"), "C:/v.1/varnock.ini");
  EXPECT_EQ(SettingsPathFor("C:\\v.1/varnock"), "C:\\v.1/varnock.ini");
  EXPECT_EQ(SettingsPathFor("\\\\?\\C:\\v.1\\varnock.exe"), "\\\\?\\C:\\v.1\\varnock.ini");
}

}  // namespace
}  // namespace varnock
