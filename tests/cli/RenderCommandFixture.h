// varnock-cli render run in process over a scratch output folder.
#pragma once

#include <string>
#include <vector>

#include "CliFixture.h"
#include "render/Render.h"
#include "support/TempDir.h"

namespace varnock {

class RenderCommand : public CliTest {
 protected:
  int Run(std::vector<std::string> args) { return RunCommand("render", std::move(args)); }

  // Builds in process the bytes render should write for a template and record: the template
  // rendered with context_'s date format, its lines joined with CR LF, in CP866 unless another
  // charset is given.
  std::string Expected(const std::string& templatePath, TemplateKind kind, const TReleaseInfo& record,
                       Charset charset = Charset::Cp866) {
    return JoinLinesCrLf(RenderTemplate(LoadTemplateFile(templatePath), kind, record, charset, context_.dateFormat));
  }

  // Scratch folder that the tests pass to render as --out.
  test::TempDir out_dir_;
};

}  // namespace varnock
