// Placeholder substitution: the overwrite, centre and block rules over a
// work list that grows while it is scanned.
#include "render/Render.h"

#include <algorithm>
#include <vector>

#include "platform/CodePage.h"
#include "release/ReleaseFields.h"

namespace varnock {

namespace {

// CP437 shares too few letters with Windows-1251 to go through it: its
// values are converted straight from the text typed.
bool DirectToCp437(Charset charset, bool dosConverted) { return charset == Charset::Cp437 && dosConverted; }

// Windows-1251 bytes of a value as the notes of `charset` hold them, for
// every value that does not go straight to CP437.
std::string InPage(std::string ansi, Charset charset, bool dosConverted) {
  if (charset == Charset::Cp866 && dosConverted) return RecodeChars(ansi, Cp1251ToCp866);
  // Returned as it came, moved: a conditional expression would copy it.
  return ansi;
}

// The first conversion of a value: to CP437 (0x7F for what it lacks) or to
// Windows-1251 ("?"). One byte per character (and per malformed byte)
// either way.
std::string FirstPageBytes(std::string_view utf8, Charset charset, bool dosConverted) {
  return DirectToCp437(charset, dosConverted) ? Utf8ToCodePage(CodePage::Cp437, utf8, '\x7F')
                                              : Utf8ToCodePage(CodePage::Cp1251, utf8, '?');
}

}  // namespace

std::string PageBytes(std::string_view utf8, Charset charset, bool dosConverted) {
  return InPage(FirstPageBytes(utf8, charset, dosConverted), charset, dosConverted);
}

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

Slot SingleSlot(char letter, Rule rule, const std::string& text, bool dosConverted, Charset charset,
                bool neverSkipped = false) {
  Slot slot;
  slot.placeholder = std::string("{") + letter + "}";
  slot.rule = rule;
  slot.skipped = !neverSkipped && text.empty();
  std::string bytes = FirstPageBytes(text, charset, dosConverted);
  slot.length = static_cast<long>(bytes.size());
  slot.value = InPage(std::move(bytes), charset, dosConverted);
  return slot;
}

Slot BlockSlot(char letter, const std::string& text, bool wraps, bool dosConverted, Charset charset) {
  Slot slot;
  slot.placeholder = std::string("{") + letter + "}";
  slot.rule = Rule::Block;
  slot.skipped = MultiLineSkipped(text);
  if (slot.skipped) return slot;
  // Lines wrap by the columns of the page they are written in, one byte
  // each: the first page's text decides, and CP866 keeps its lengths.
  for (const std::string& line : MemoLines(FirstPageBytes(text, charset, dosConverted), wraps)) {
    slot.lineLengths.push_back(static_cast<long>(line.size()));
    slot.lines.push_back(InPage(line, charset, dosConverted));
  }
  slot.skipped = slot.lines.empty();
  return slot;
}

// The placeholders an NFO centres; every other single-line one is written
// over the template from where it stands.
bool CentredInNfo(char placeholder) { return placeholder == 'A' || placeholder == 'Y' || placeholder == 'U'; }
// The fields a DIZ takes, all written over the template.
bool InDiz(char placeholder) {
  return placeholder == 'A' || placeholder == 'Y' || placeholder == 'R' || placeholder == 'D';
}

std::vector<Slot> SlotTable(const TReleaseInfo& r, TemplateKind kind, Charset cs, const std::string& date) {
  std::vector<Slot> t;
  for (const ReleaseField& field : kReleaseFields) {
    const char letter = field.placeholder;
    if (letter == 0 || (kind == TemplateKind::Diz && !InDiz(letter))) continue;
    if (field.kind == FieldKind::Date) {
      t.push_back(SingleSlot(letter, Rule::Overwrite, date, field.dosConverted, cs, true));
    } else if (field.kind == FieldKind::Memo) {
      t.push_back(BlockSlot(letter, r.*field.text, field.wraps, field.dosConverted, cs));
    } else {
      const Rule rule = kind == TemplateKind::Nfo && CentredInNfo(letter) ? Rule::Centre : Rule::Overwrite;
      t.push_back(SingleSlot(letter, rule, r.*field.text, field.dosConverted, cs));
    }
  }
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
  const std::vector<Slot> table = SlotTable(record, kind, charset, date);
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
