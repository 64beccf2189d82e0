// Project files: entries in table order through the INI rules.
#include "release/ProjectFile.h"

#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "release/ReleaseFields.h"

namespace varnock {

std::string EncodeMultiLine(const std::string& text) {
  // A lone CR or LF breaks the line in the notes as CR LF does, so it is a
  // "{#}" here too, not a blank the INI line would make of it.
  return ReplaceLineEnds(text, "{#}");
}

std::string DecodeMultiLine(const std::string& value) {
  // Each "{#}" is the break it stood for, the final one included, and
  // nothing is added: a memo opened and saved again is the same value, and
  // a memo saved without a final break comes back without one.
  return ReplaceAllText(value, "{#}", "\r\n");
}

void SaveProject(const std::string& path, const TReleaseInfo& record, const ShortDateFormat& dateFormat) {
  IniFile ini(path, kIniValueLimit, IniText::Utf8);
  // One write for the whole project: a failure half way must not leave a
  // file with some entries new and the rest old.
  ini.BeginBatch();
  for (const ReleaseField& field : kReleaseFields) {
    switch (field.kind) {
      case FieldKind::Date: ini.WriteString(field.section, field.key, dateFormat.Format(record.dtReleaseDate)); break;
      case FieldKind::Line: ini.WriteString(field.section, field.key, record.*field.text); break;
      // A failure here is reported like the others: a project that silently
      // lost its description would be lost work.
      case FieldKind::Memo: ini.WriteString(field.section, field.key, EncodeMultiLine(record.*field.text)); break;
    }
  }
  // The content decides, not the file replaced: a project Windows-1251
  // holds whole stays readable by every tool that knows only that page;
  // any other keeps every character in a Unicode file (the one it was, or
  // UTF-8).
  if (ini.BatchFits(TextFileEncoding::Ansi))
    ini.SetBatchEncoding(TextFileEncoding::Ansi);
  else if (ini.BatchEncoding() == TextFileEncoding::Ansi)
    ini.SetBatchEncoding(TextFileEncoding::Utf8);
  ini.Commit();
}

std::string ProjectTooLarge(const std::string& path) {
  std::uint64_t size = 0;
  try {
    size = File::OpenRead(path).Size();
  } catch (const FileError&) {
    return {};
  }
  if (size <= kIniFileLimit) return {};
  return "File \"" + EscapeControlCharacters(path) + "\" is too large for a project (" + std::to_string(size) +
         " bytes; at most " + std::to_string(kIniFileLimit) + ", 16 MiB, are read).";
}

bool IsProjectFile(const std::string& path) { return IniFile(path).HasSection(kReleaseSection); }

TReleaseInfo LoadProject(const std::string& path, const Date& today, const ShortDateFormat& dateFormat) {
  // A project value is typed work: it comes back whole, however long.
  const IniFile ini(path, kIniWholeValue, IniText::Utf8);
  TReleaseInfo record;
  for (const ReleaseField& field : kReleaseFields) {
    switch (field.kind) {
      case FieldKind::Date:
        record.dtReleaseDate = today;
        if (const auto date = dateFormat.Parse(ini.ReadString(field.section, field.key, "")))
          record.dtReleaseDate = *date;
        break;
      case FieldKind::Line: record.*field.text = ini.ReadString(field.section, field.key, kNotAvailable); break;
      case FieldKind::Memo:
        record.*field.text = DecodeMultiLine(ini.ReadString(field.section, field.key, kNotAvailable));
        break;
    }
  }
  return record;
}

}  // namespace varnock
