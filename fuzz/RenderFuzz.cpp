// Templates from anywhere merged with any record: both tables, both code
// pages, multi-line values that hold placeholders; the pass ends within
// its bound or fails with its error.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/File.h"
#include "render/Render.h"

using namespace varnock;
using varnock::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t options = in.Byte();
  const TemplateKind kind = (options & 1) ? TemplateKind::Diz : TemplateKind::Nfo;
  const Charset charset = (options & 2) ? Charset::Cp866 : Charset::Cp1251;
  static const ShortDateFormat kFormats[] = {ShortDateFormat("%d.%m.%Y"), ShortDateFormat("%m/%d/%Y"),
                                             ShortDateFormat("%F"), ShortDateFormat("%e %B %y")};
  const ShortDateFormat& format = kFormats[(options >> 2) & 3];

  const std::string templateBytes = in.Text();
  TReleaseInfo record;
  record.dtReleaseDate = Date{1 + in.Byte() * 39, 1 + in.Byte() % 12, 1 + in.Byte() % 28};
  for (std::string TReleaseInfo::*field :
       {&TReleaseInfo::edAppName, &TReleaseInfo::edCopyright, &TReleaseInfo::edURL, &TReleaseInfo::cbTeamName,
        &TReleaseInfo::cbSupplied, &TReleaseInfo::cbCracked, &TReleaseInfo::cbPackaged, &TReleaseInfo::cbReleaseType,
        &TReleaseInfo::cbProtection, &TReleaseInfo::cbOS, &TReleaseInfo::cbReleaseSize, &TReleaseInfo::memDesc,
        &TReleaseInfo::memInstall, &TReleaseInfo::memTeamInfo, &TReleaseInfo::memGreets})
    record.*field = in.Text();

  const std::string path = fuzz::ScratchFolder() + "/t.asc";
  fuzz::PutFile(path, templateBytes);
  LineList lines;
  try {
    lines = LoadTemplateFile(path);
  } catch (const FileError& e) {
    FUZZ_CHECK(false, e.what());
  }
  FUZZ_CHECK(lines == SplitLines(templateBytes), "the loaded template differs from its bytes");

  try {
    const LineList out = RenderTemplate(lines, kind, record, charset, format);
    FUZZ_CHECK(out.size() <= kWorkListLimit, "the work list outgrew its bound");
    // Without block rules every template line gives exactly one line.
    if (kind == TemplateKind::Diz) FUZZ_CHECK(out.size() == lines.size(), "a DIZ pass changed the line count");
    size_t bytes = 0;
    for (const std::string& line : out) bytes += line.size();
    FUZZ_CHECK(bytes <= kWorkTextLimit, "the text outgrew its bound");
  } catch (const RenderError& e) {
    // Without block rules only the text bound can stop a DIZ pass.
    FUZZ_CHECK(kind == TemplateKind::Nfo || std::string(e.what()).find("bytes") != std::string::npos, e.what());
  }
  return 0;
}
