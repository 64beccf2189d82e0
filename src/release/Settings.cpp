// Reading and writing the settings file in the fixed key order.
#include "release/Settings.h"

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "release/ReleaseInfo.h"

namespace varnock {

// Each key falls back to the same default as StoredSettings when it is missing, and Charset goes
// through ClampCharsetItem, so a stored 5 reads as 1, a stored -3 as -1 and 0 stays 0.
StoredSettings ReadSettings(const std::string& iniPath) {
  const IniFile ini(iniPath);
  StoredSettings s;
  s.charsetItem = ClampCharsetItem(ini.ReadInteger("Additional", "Charset", 1));
  s.top = ini.ReadInteger("Position", "Top", 0);
  s.left = ini.ReadInteger("Position", "Left", 0);
  // The settings file is Windows-1251 text; the character is kept as UTF-8.
  s.insteadSpace = CodePageToUtf8(CodePage::Cp1251, ini.ReadString("Options", "InsteadSpace", "_").substr(0, 1));
  s.releaseLowerCase = ini.ReadBool("Options", "ReleaseLowerCase", false);
  // The default is the CP866 value, so a missing key, or any value other than utf8 or utf-8 in any
  // case, leaves utf8ArchiveNames false.
  const std::string names = ini.ReadString("Options", "ArchiveNames", kCp866NamesValue);
  s.utf8ArchiveNames = EqualsNoCase(names, kUtf8NamesValue) || EqualsNoCase(names, "utf-8");
  // The comparison is exact, so only the text 437 selects CP437; anything else, the default
  // included, gives CP866.
  s.dosPage =
      ini.ReadString("Options", "DosPage", kCp866PageValue) == kCp437PageValue ? DosPage::Cp437 : DosPage::Cp866;
  s.writeSfv = ini.ReadBool("Options", "WriteSfv", false);
  return s;
}

void WriteSettings(const std::string& iniPath, const StoredSettings& s) {
  IniFile ini(iniPath);
  ini.BeginBatch();
  ini.WriteInteger("Position", "Top", s.top);
  ini.WriteInteger("Position", "Left", s.left);
  // A blank would be trimmed away on reading; quotes keep it.
  const std::string first = Utf8ToCodePage(CodePage::Cp1251, FirstUtf8Character(s.insteadSpace), '?');
  // Only a space or a tab is quoted; every other character is written bare.
  ini.WriteString("Options", "InsteadSpace", first == " " || first == "\t" ? "\"" + first + "\"" : first);
  ini.WriteBool("Options", "ReleaseLowerCase", s.releaseLowerCase);
  ini.WriteString("Options", "ArchiveNames", s.utf8ArchiveNames ? kUtf8NamesValue : kCp866NamesValue);
  ini.WriteString("Options", "DosPage", s.dosPage == DosPage::Cp437 ? kCp437PageValue : kCp866PageValue);
  ini.WriteBool("Options", "WriteSfv", s.writeSfv);
  ini.WriteInteger("Additional", "Charset", s.charsetItem);
  ini.Commit();
}

}  // namespace varnock
