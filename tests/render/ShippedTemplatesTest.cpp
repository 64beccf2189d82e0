// Every template we ship, found by listing the template folders, so a new one
// is held to the same rules the day it is added: the sample project renders
// through it within the layout its viewers expect, it uses every placeholder
// its kind knows, and its bytes follow the house conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/File.h"
#include "release/ProjectFile.h"
#include "render/LayoutCheck.h"
#include "render/Render.h"

namespace varnock {
namespace {

const ShortDateFormat kSampleDates("%m/%d/%Y");
// A full month name gives the longest date a user's format is likely to.
const ShortDateFormat kLongDates("%d %B %Y");

struct Shipped {
  std::string path;
  std::string name;  // file name without the folder
  TemplateKind kind;
};

std::vector<Shipped> ShippedTemplates() {
  std::vector<Shipped> found;
  for (const auto& [folder, kind] : {std::pair{"NFO", TemplateKind::Nfo}, std::pair{"DIZ", TemplateKind::Diz}}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VARNOCK_ASSETS "/Templates/") + folder))
      if (entry.path().extension() == ".asc")
        found.push_back({entry.path().string(), std::string(folder) + "/" + entry.path().filename().string(), kind});
  }
  std::sort(found.begin(), found.end(), [](const Shipped& a, const Shipped& b) { return a.name < b.name; });
  return found;
}

// What the renderer substitutes for one kind of template: every letter it
// knows, and those of them that expand into a block of lines.
struct Placeholders {
  std::string known;
  std::string blocks;
};

// Found by rendering each candidate alone with every field filled, so the
// tables stay where they are kept, in the renderer.
Placeholders PlaceholdersOf(TemplateKind kind) {
  TReleaseInfo record;
  for (std::string* field : {&record.edAppName, &record.edCopyright, &record.edURL, &record.cbTeamName,
                             &record.cbSupplied, &record.cbCracked, &record.cbPackaged, &record.cbReleaseType,
                             &record.cbProtection, &record.cbOS, &record.cbReleaseSize})
    *field = "value";
  for (std::string* memo : {&record.memDesc, &record.memInstall, &record.memTeamInfo, &record.memGreets})
    *memo = "first\r\nsecond\r\n";
  record.dtReleaseDate = {2026, 1, 12};
  Placeholders found;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // A block placeholder takes the line after its own.
    const LineList alone = {std::string("{") + letter + "}", ""};
    const LineList rendered = RenderTemplate(alone, kind, record, Charset::Cp866, kSampleDates);
    if (rendered != alone) found.known += letter;
    if (rendered.size() > alone.size()) found.blocks += letter;
  }
  return found;
}

TEST(ShippedTemplates, TheFoldersHoldEveryStyle) {
  std::vector<std::string> names;
  for (const Shipped& shipped : ShippedTemplates()) names.push_back(shipped.name);
  for (const char* expected : {"DIZ/blocks.asc", "DIZ/file_id.asc", "DIZ/plain.asc", "NFO/compact.asc",
                               "NFO/default.asc", "NFO/plain.asc", "NFO/wide.asc"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  // The discovery below must find the tables, or every check on them passes
  // on nothing.
  EXPECT_EQ(PlaceholdersOf(TemplateKind::Nfo).known, "ACDEGIMNOPRSTUYZ");
  EXPECT_EQ(PlaceholdersOf(TemplateKind::Nfo).blocks, "GIMN");
  EXPECT_EQ(PlaceholdersOf(TemplateKind::Diz).known, "ADRY");
  EXPECT_EQ(PlaceholdersOf(TemplateKind::Diz).blocks, "");
}

TEST(ShippedTemplates, UseEveryPlaceholderOfTheirKindAndNoOther) {
  for (const Shipped& shipped : ShippedTemplates()) {
    SCOPED_TRACE(shipped.name);
    const std::string text = ReadWholeFile(shipped.path);
    const Placeholders placeholders = PlaceholdersOf(shipped.kind);
    for (const char letter : placeholders.known)
      EXPECT_NE(text.find(std::string("{") + letter + "}"), std::string::npos) << letter;
    // A misspelt placeholder would reach the reader as it stands.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (placeholders.known.find(letter) != std::string::npos) continue;
      EXPECT_EQ(text.find(std::string("{") + letter + "}"), std::string::npos) << letter;
    }
  }
}

// The fields a template of `kind` shows, in one list.
std::vector<std::string*> SingleLineFields(TemplateKind kind, TReleaseInfo& record) {
  std::vector<std::string*> fields = {&record.edAppName, &record.edCopyright, &record.cbReleaseType};
  if (kind == TemplateKind::Nfo)
    fields.insert(fields.end(), {&record.edURL, &record.cbTeamName, &record.cbSupplied, &record.cbCracked,
                                 &record.cbPackaged, &record.cbProtection, &record.cbOS, &record.cbReleaseSize});
  return fields;
}

TEST(ShippedTemplates, TheSampleProjectRendersWithinTheLayout) {
  const TReleaseInfo sample = LoadProject(VARNOCK_ASSETS "/Projects/sample.vkp", {2000, 1, 1}, kSampleDates);
  ASSERT_EQ(sample.edAppName, "Sample Editor 2.5");
  ASSERT_EQ(sample.dtReleaseDate, (Date{2026, 12, 1}));
  for (const Shipped& shipped : ShippedTemplates()) {
    const LineList lines = LoadTemplateFile(shipped.path);
    for (const Charset charset : {Charset::Cp866, Charset::Cp1251}) {
      for (const ShortDateFormat* dates : {&kSampleDates, &kLongDates}) {
        SCOPED_TRACE(shipped.name + (charset == Charset::Cp866 ? " CP866 " : " 1251 ") + dates->Pattern());
        EXPECT_EQ(LayoutNote(RenderTemplate(lines, shipped.kind, sample, charset, *dates), shipped.kind), "");
      }
    }
  }
}

// A value written over the placeholder of another, for want of room after
// it, leaves that other value out. Each field is made a run of its own byte
// as long as the sample's value, so no other text can stand in for it.
TEST(ShippedTemplates, EveryValueOfTheSampleShows) {
  const TReleaseInfo sample = LoadProject(VARNOCK_ASSETS "/Projects/sample.vkp", {2000, 1, 1}, kSampleDates);
  for (const Shipped& shipped : ShippedTemplates()) {
    SCOPED_TRACE(shipped.name);
    TReleaseInfo marked = sample;
    LineList expected = {kLongDates.Format(sample.dtReleaseDate)};
    char mark = '\x01';
    // As long as the value is in the page's characters, one byte each.
    const auto ansi = [](const std::string& text) { return Utf8ToCodePage(CodePage::Cp1251, text, '?'); };
    for (std::string* field : SingleLineFields(shipped.kind, marked)) {
      *field = std::string(ansi(*field).size(), mark++);
      expected.push_back(*field);
    }
    if (shipped.kind == TemplateKind::Nfo) {
      for (const std::string* memo : {&sample.memDesc, &sample.memInstall, &sample.memTeamInfo, &sample.memGreets})
        for (const std::string& line : SplitLines(ansi(*memo))) expected.push_back(line);
    }
    std::string all;
    for (const std::string& line :
         RenderTemplate(LoadTemplateFile(shipped.path), shipped.kind, marked, Charset::Cp1251, kLongDates))
      all += line + "\n";
    for (const std::string& text : expected)
      EXPECT_NE(all.find(text), std::string::npos) << "missing: " << ::testing::PrintToString(text);
  }
}

TEST(ShippedTemplates, KeepTheFileConventions) {
  for (const Shipped& shipped : ShippedTemplates()) {
    SCOPED_TRACE(shipped.name);
    const std::string text = ReadWholeFile(shipped.path);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends as every other";
    const bool plain = shipped.name.ends_with("/plain.asc");
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "a lone CR at byte " << i;
      } else if (byte == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a lone LF at byte " << i;
      } else if (plain) {
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E) << "byte " << i << " is not plain ASCII: " << static_cast<int>(byte);
      } else {
        EXPECT_GE(byte, 0x20) << "control byte at " << i;
      }
    }
    // The line after a block placeholder is given up to the frame: it must
    // be that frame line already, or the art drawn there is lost.
    const LineList lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
      for (const char letter : PlaceholdersOf(shipped.kind).blocks) {
        const std::string placeholder = std::string("{") + letter + "}";
        if (lines[i].find(placeholder) == std::string::npos) continue;
        ASSERT_LT(i + 1, lines.size()) << placeholder << " on the last line";
        EXPECT_EQ(lines[i + 1], ReplaceAllText(lines[i], placeholder, "   ")) << "line " << i + 2;
      }
  }
}

// The compact style is the one for short notes.
TEST(ShippedTemplates, TheCompactOneIsUnderFortyLines) {
  EXPECT_LT(LoadTemplateFile(VARNOCK_ASSETS "/Templates/NFO/compact.asc").size(), 40u);
}

}  // namespace
}  // namespace varnock
