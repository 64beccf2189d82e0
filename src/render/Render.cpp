// Placeholder substitution: the overwrite, centre and block rules over a
// work list that grows while it is scanned.
#include "render/Render.h"

#include <algorithm>
#include <vector>

namespace varnock {

void RemoveAt(std::string& line, long column, long count) {
  const auto length = static_cast<long>(line.size());
  if (line.empty() || column < 1 || column > length || count <= 0) return;
  line.erase(static_cast<size_t>(column - 1), static_cast<size_t>(std::min(count, length - column + 1)));
}

void InsertAt(std::string& line, long column, std::string_view value) {
  if (value.empty()) return;
  const auto length = static_cast<long>(line.size());
  column = std::clamp(column, 1L, length + 1);
  line.insert(static_cast<size_t>(column - 1), value);
}

namespace {

enum class Rule { Overwrite, Centre, Block };

// One row of a placeholder table, with its value prepared once per pass.
struct Slot {
  std::string placeholder;
  Rule rule = Rule::Overwrite;
  bool skipped = false;
  std::string value;  // single-line value as written (converted where the table says)
  long length = 0;    // length before conversion (conversion keeps it)
  LineList lines;     // block lines as written
  std::vector<long> lineLengths;
};

// 1-based column of the first occurrence, 0 when absent.
long Find(const std::string& line, const std::string& placeholder) {
  const size_t at = line.find(placeholder);
  return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
}

// A multi-line field is used only when its text sorts above a single space.
bool MultiLineSkipped(const std::string& text) {
  if (text.empty()) return true;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first > 0x20) return false;
  return !(first == 0x20 && text.size() > 1);
}

std::string Convert(const std::string& value, bool convert) {
  return convert ? RecodeChars(value, Cp1251ToCp866) : value;
}

Slot SingleSlot(char letter, Rule rule, const std::string& text, bool convertOnCp866, Charset charset,
                bool neverSkipped = false) {
  Slot slot;
  slot.placeholder = std::string("{") + letter + "}";
  slot.rule = rule;
  slot.skipped = !neverSkipped && text.empty();
  slot.value = Convert(text, convertOnCp866 && charset == Charset::Cp866);
  slot.length = static_cast<long>(text.size());
  return slot;
}

Slot BlockSlot(char letter, const std::string& text, bool wraps, Charset charset) {
  Slot slot;
  slot.placeholder = std::string("{") + letter + "}";
  slot.rule = Rule::Block;
  slot.skipped = MultiLineSkipped(text);
  if (slot.skipped) return slot;
  for (const std::string& line : MemoLines(text, wraps)) {
    slot.lineLengths.push_back(static_cast<long>(line.size()));
    slot.lines.push_back(Convert(line, charset == Charset::Cp866));
  }
  slot.skipped = slot.lines.empty();
  return slot;
}

std::vector<Slot> NfoTable(const TReleaseInfo& r, Charset cs, const std::string& date) {
  std::vector<Slot> t;
  t.push_back(SingleSlot('A', Rule::Centre, r.edAppName, true, cs));
  t.push_back(SingleSlot('Y', Rule::Centre, r.edCopyright, true, cs));
  t.push_back(SingleSlot('U', Rule::Centre, r.edURL, true, cs));
  t.push_back(SingleSlot('T', Rule::Overwrite, r.cbTeamName, true, cs));
  t.push_back(SingleSlot('S', Rule::Overwrite, r.cbSupplied, true, cs));
  t.push_back(SingleSlot('C', Rule::Overwrite, r.cbCracked, true, cs));
  t.push_back(SingleSlot('P', Rule::Overwrite, r.cbPackaged, true, cs));
  t.push_back(SingleSlot('R', Rule::Overwrite, r.cbReleaseType, true, cs));
  t.push_back(SingleSlot('E', Rule::Overwrite, r.cbProtection, true, cs));
  t.push_back(SingleSlot('O', Rule::Overwrite, r.cbOS, true, cs));
  t.push_back(SingleSlot('D', Rule::Overwrite, date, false, cs, true));
  t.push_back(SingleSlot('Z', Rule::Overwrite, r.cbReleaseSize, false, cs));
  t.push_back(BlockSlot('N', r.memDesc, true, cs));
  t.push_back(BlockSlot('I', r.memInstall, true, cs));
  t.push_back(BlockSlot('M', r.memTeamInfo, false, cs));
  t.push_back(BlockSlot('G', r.memGreets, true, cs));
  return t;
}

std::vector<Slot> DizTable(const TReleaseInfo& r, Charset cs, const std::string& date) {
  std::vector<Slot> t;
  t.push_back(SingleSlot('A', Rule::Overwrite, r.edAppName, true, cs));
  t.push_back(SingleSlot('Y', Rule::Overwrite, r.edCopyright, true, cs));
  t.push_back(SingleSlot('R', Rule::Overwrite, r.cbReleaseType, true, cs));
  t.push_back(SingleSlot('D', Rule::Overwrite, date, false, cs, true));
  return t;
}

// Writes a field line over a copy of `base` from `column`.
std::string OverlayAt(std::string base, long column, const std::string& value, long length) {
  RemoveAt(base, column, length);
  InsertAt(base, column, value);
  return base;
}

// The scan keeps the lines not yet visited on a stack (next line on top),
// so inserting lines right behind the current one costs only the new lines,
// however long the text grows.
struct WorkList {
  LineList done;     // visited lines, in order
  LineList pending;  // lines still to visit, the next one last
  size_t bytes = 0;  // text of every line, the current one included

  size_t Size() const { return done.size() + 1 + pending.size(); }

  // Books a change of the text from `removed` to `added` bytes, refusing
  // growth past the bound before the text is built.
  void Account(size_t added, size_t removed) {
    if (added > removed && added - removed > kWorkTextLimit - bytes)
      throw RenderError("the rendered text would exceed " + std::to_string(kWorkTextLimit) + " bytes");
    bytes = bytes + added - removed;
  }
};

const std::string kBlank = "   ";

// ReplaceAllText on a line of the work list, within its bound.
void ReplaceInLine(WorkList& work, std::string& line, const std::string& placeholder, const std::string& value) {
  size_t count = 0;
  for (size_t at = line.find(placeholder); at != std::string::npos;
       at = line.find(placeholder, at + placeholder.size()))
    ++count;
  work.Account(count * value.size(), count * placeholder.size());
  line = ReplaceAllText(line, placeholder, value);
}

void Overwrite(WorkList& work, std::string& line, long column, const Slot& slot) {
  const size_t before = line.size();
  RemoveAt(line, column + 3, slot.length - 3);
  work.Account(line.size(), before);
  ReplaceInLine(work, line, slot.placeholder, slot.value);
}

void Centre(WorkList& work, std::string& line, const Slot& slot) {
  const long column = 40 - slot.length / 2;
  const size_t before = line.size();
  RemoveAt(line, column, slot.length);
  work.Account(line.size() + slot.value.size(), before);
  InsertAt(line, column, slot.value);
  ReplaceInLine(work, line, slot.placeholder, kBlank);
}

// The current line becomes the blanked line B; the field's lines follow it,
// the first written over the original line, the rest over B; the template
// line after the placeholder line is replaced by B.
void ExpandBlock(WorkList& work, std::string& line, long column, const Slot& slot) {
  const size_t n = slot.lines.size();
  if (work.pending.empty()) throw RenderError("block placeholder " + slot.placeholder + " on the last line");
  if (work.Size() + n > kWorkListLimit)
    throw RenderError("the rendered text would exceed " + std::to_string(kWorkListLimit) + " lines");
  std::string blanked = ReplaceAllText(line, slot.placeholder, kBlank);
  work.Account(blanked.size(), work.pending.back().size());
  work.pending.back() = blanked;
  // Booked line by line: one copy of a long line at a time is the most
  // the bound lets through.
  auto push = [&work](std::string added) {
    work.Account(added.size(), 0);
    work.pending.push_back(std::move(added));
  };
  for (size_t j = n; j-- > 1;) push(OverlayAt(blanked, column, slot.lines[j], slot.lineLengths[j]));
  push(OverlayAt(line, column, slot.lines[0], slot.lineLengths[0]));
  line = std::move(blanked);
}

}  // namespace

LineList RenderTemplate(const LineList& templateLines, TemplateKind kind, const TReleaseInfo& record, Charset charset,
                        const ShortDateFormat& dateFormat) {
  const std::string date = dateFormat.Format(record.dtReleaseDate);
  const std::vector<Slot> table =
      kind == TemplateKind::Nfo ? NfoTable(record, charset, date) : DizTable(record, charset, date);
  if (templateLines.size() > kWorkListLimit)
    throw RenderError("the template has more than " + std::to_string(kWorkListLimit) + " lines");
  WorkList work;
  for (const std::string& line : templateLines) work.Account(line.size(), 0);
  work.done.reserve(templateLines.size());
  work.pending.assign(templateLines.rbegin(), templateLines.rend());
  while (!work.pending.empty()) {
    std::string line = std::move(work.pending.back());
    work.pending.pop_back();
    for (const Slot& slot : table) {
      if (slot.skipped) continue;
      const long column = Find(line, slot.placeholder);
      if (column == 0) continue;
      switch (slot.rule) {
        case Rule::Overwrite: Overwrite(work, line, column, slot); break;
        case Rule::Centre: Centre(work, line, slot); break;
        case Rule::Block: ExpandBlock(work, line, column, slot); break;
      }
    }
    work.done.push_back(std::move(line));
  }
  return std::move(work.done);
}

}  // namespace varnock
