// Save as the window runs it, over the pages of one release.
#pragma once

#include <string>

#include "OutputFixture.h"
#include "output/ErrorReport.h"
#include "output/SaveNotes.h"

using namespace std::string_literals;

namespace varnock::test {

inline constexpr int kPlain = -1;
inline constexpr int kNewStyle = 6;

class SaveNotesTest : public OutputTest {
 protected:
  // Runs Save as the window does, errors shown as the generic report.
  bool Save(int osVersionClass) {
    return RunHandler(dialogs_, [&] { SaveNotes(dialogs_, osVersionClass, pages_, outputFolder_, lastSaveFolder_); });
  }
  std::string Dir() const { return folder_.File("out"); }

  // CP866 box art and CR LF, as a rendered page holds them; no break after
  // the last line of the DIZ, as a hand edit may leave it.
  NotesPages pages_{"XYZ", "\xC9\xCD\xBB\r\n\xBA {A} \xBA\r\n\xC8\xCD\xBC\r\n"s, "diz\x00\xFF line"s};
  std::string outputFolder_ = "/exe/Output/";
  std::string lastSaveFolder_ = "/exe/Output/";
};

}  // namespace varnock::test
