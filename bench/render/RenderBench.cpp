// Rendering speed: a 10,000-line template with a 1,000-line description.
#include <benchmark/benchmark.h>

#include "render/Render.h"

namespace {

varnock::LineList MakeTemplate(size_t lines) {
  varnock::LineList t;
  t.reserve(lines);
  const std::string frame = "\xBA" + std::string(78, ' ') + "\xBA";
  for (size_t i = 0; i < lines; ++i) {
    switch (i % 500) {
      case 3: t.push_back("\xBA{A}" + std::string(75, ' ') + "\xBA"); break;
      case 7: t.push_back("\xBA Team: {T}" + std::string(68, ' ') + "\xBA"); break;
      case 11: t.push_back("\xBA Date: {D}" + std::string(68, ' ') + "\xBA"); break;
      default: t.push_back(frame);
    }
  }
  t[lines / 2] = "\xBA {N}" + std::string(74, ' ') + "\xBA";
  return t;
}

varnock::TReleaseInfo MakeRecord() {
  varnock::TReleaseInfo r;
  r.edAppName = "Benchmark Application 1.0";
  r.cbTeamName = "\xCA\xEE\xEC\xE0\xED\xE4\xE0";  // Cyrillic, converted on the CP866 path
  for (int i = 0; i < 1000; ++i)
    r.memDesc += "Line " + std::to_string(i) + " of a long description that wraps nowhere.\r\n";
  return r;
}

void BM_RenderNfo(benchmark::State& state) {
  const auto tpl = MakeTemplate(10000);
  const auto record = MakeRecord();
  const varnock::ShortDateFormat format("%m/%d/%Y");
  for (auto _ : state) {
    auto lines = varnock::RenderTemplate(tpl, varnock::TemplateKind::Nfo, record, varnock::Charset::Cp866, format);
    // Keeps the rendered lines alive so that the rendering call is not optimized away.
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_RenderNfo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
