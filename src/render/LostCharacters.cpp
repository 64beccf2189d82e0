// Counting what the conversion to a page gives up, field by field.
#include "render/LostCharacters.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "release/ReleaseFields.h"
#include "render/Render.h"

namespace varnock {
namespace {

// Each character becomes one byte of `ansi` (the text in Windows-1251), so
// a "?" more than the text had is one it lost.
bool Loses1251(const std::string& text, const std::string& ansi) {
  return std::count(ansi.begin(), ansi.end(), '?') > std::count(text.begin(), text.end(), '?');
}

bool LosesCp866(const std::string& ansi) {
  return std::any_of(ansi.begin(), ansi.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte != 0x7F && Cp1251ToCp866[byte] == 0x7F;
  });
}

std::string Joined(const std::vector<std::string>& captions) {
  std::string out;
  for (const std::string& caption : captions) out += (out.empty() ? "" : ", ") + caption;
  return out;
}

}  // namespace

LostCharacterFields FieldsLosingCharacters(const TReleaseInfo& record, Charset charset) {
  LostCharacterFields lost;
  for (const ReleaseField& field : kReleaseFields) {
    if (field.placeholder == 0 || field.text == nullptr) continue;
    const std::string& text = record.*field.text;
    if (charset == Charset::Cp437 && field.dosConverted) {
      // Straight from the text typed: any 0x7F the text did not have is lost.
      const std::string bytes = Utf8ToCodePage(CodePage::Cp437, text, '\x7F');
      if (std::count(bytes.begin(), bytes.end(), '\x7F') > std::count(text.begin(), text.end(), '\x7F'))
        lost.dos.emplace_back(field.caption);
      continue;
    }
    const std::string ansi = Utf8ToCodePage(CodePage::Cp1251, text, '?');
    if (Loses1251(text, ansi)) lost.cp1251.emplace_back(field.caption);
    if (charset == Charset::Cp866 && field.dosConverted && LosesCp866(ansi)) lost.dos.emplace_back(field.caption);
  }
  if (charset == Charset::Cp437) lost.dosPageName = "CP437";
  return lost;
}

std::string LostCharactersNote(const LostCharacterFields& fields) {
  std::string note;
  if (!fields.cp1251.empty())
    note = "Typed characters that Windows-1251 lacks became \"?\" in: " + Joined(fields.cp1251);
  if (!fields.dos.empty())
    note += (note.empty() ? "" : ". ") + std::string("Characters that ") + fields.dosPageName +
            " lacks became \"\u2302\" (byte 0x7F) in: " + Joined(fields.dos);
  return note;
}

}  // namespace varnock
