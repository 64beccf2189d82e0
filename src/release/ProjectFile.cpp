// Project files: entries in table order through the INI rules.
#include "release/ProjectFile.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

namespace varnock {
namespace {

constexpr const char* kRelease = "Release Information";
constexpr const char* kTeam = "Team Info";

struct TextEntry {
  const char* key;
  std::string TReleaseInfo::*field;
};

// The single-line entries before and after the date, in file order.
constexpr TextEntry kBeforeDate[] = {
    {"Application", &TReleaseInfo::edAppName},
    {"Copyright", &TReleaseInfo::edCopyright},
    {"URL", &TReleaseInfo::edURL},
    {"Team Name", &TReleaseInfo::cbTeamName},
    {"Supplied", &TReleaseInfo::cbSupplied},
    {"Cracked", &TReleaseInfo::cbCracked},
    {"Packaged", &TReleaseInfo::cbPackaged},
    {"Release Type", &TReleaseInfo::cbReleaseType},
    {"Protection", &TReleaseInfo::cbProtection},
    {"OS", &TReleaseInfo::cbOS},
};
constexpr TextEntry kAfterDate[] = {
    {"Release size", &TReleaseInfo::cbReleaseSize},
    {"Suffix", &TReleaseInfo::cbSuffix},
    {"Release filename", &TReleaseInfo::edFileName},
    {"Release filename type", &TReleaseInfo::edFileNameType},
};

struct MultiEntry {
  const char* section;
  const char* key;
  std::string TReleaseInfo::*field;
};
constexpr MultiEntry kMultiLine[] = {
    {kRelease, "Release iNFO", &TReleaseInfo::memDesc},
    {kRelease, "Installation", &TReleaseInfo::memInstall},
    {kTeam, "Members", &TReleaseInfo::memTeamInfo},
    {kTeam, "Greetings", &TReleaseInfo::memGreets},
};

}  // namespace

std::string EncodeMultiLine(const std::string& text) { return ReplaceAllText(text, "\r\n", "{#}"); }

std::string DecodeMultiLine(const std::string& value) {
  // A stored value holds no line ends, so it is one line (none when empty),
  // and joining gives it the line break after its last line.
  return ReplaceAllText(JoinLinesCrLf(SplitLines(value)), "{#}", "\r\n");
}

void SaveProject(const std::string& path, const TReleaseInfo& record, const ShortDateFormat& dateFormat) {
  IniFile ini(path);
  // One write for the whole project: a failure half way must not leave a
  // file with some entries new and the rest old.
  ini.BeginBatch();
  for (const auto& e : kBeforeDate) ini.WriteString(kRelease, e.key, record.*e.field);
  ini.WriteString(kRelease, "Release Date", dateFormat.Format(record.dtReleaseDate));
  for (const auto& e : kAfterDate) ini.WriteString(kRelease, e.key, record.*e.field);
  // A failure here is reported like the others: a project that silently
  // lost its description would be lost work.
  for (const auto& e : kMultiLine) ini.WriteString(e.section, e.key, EncodeMultiLine(record.*e.field));
  ini.Commit();
}

bool IsProjectFile(const std::string& path) { return IniFile(path).HasSection(kRelease); }

TReleaseInfo LoadProject(const std::string& path, const Date& today, const ShortDateFormat& dateFormat) {
  // A project value is typed work: it comes back whole, however long.
  const IniFile ini(path, kIniWholeValue);
  TReleaseInfo record;
  for (const auto& e : kBeforeDate) record.*e.field = ini.ReadString(kRelease, e.key, kNotAvailable);
  record.dtReleaseDate = today;
  if (const auto date = dateFormat.Parse(ini.ReadString(kRelease, "Release Date", ""))) record.dtReleaseDate = *date;
  for (const auto& e : kAfterDate) record.*e.field = ini.ReadString(kRelease, e.key, kNotAvailable);
  for (const auto& e : kMultiLine) record.*e.field = DecodeMultiLine(ini.ReadString(e.section, e.key, kNotAvailable));
  return record;
}

}  // namespace varnock
