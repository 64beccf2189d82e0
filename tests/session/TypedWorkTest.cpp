// What the session keeps of the user's typing: the record is not dropped
// by closing or opening a project without a word, and notes typed by hand
// are not replaced by a picked release type without one.
#include <gtest/gtest.h>

#include <optional>

#include "platform/File.h"
#include "release/ProjectFile.h"
#include "session/ReleaseSession.h"
#include "support/FailingFileLayer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace varnock::test {
namespace {

const Date kToday{2026, 12, 14};
const char* const kSaveQuestion = "Confirm|Save the changes to the project?";

class TypedWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("Data/ReleaseType.dat", "Full\r\nUpdate\r\nDemo\r\n");
    folder_.Write("Data/Installation.dat", "[Info]\r\nFull=Run it\r\nUpdate=Patch it{#}then run\r\n");
    session_ = Started(dialogs_);
  }

  std::unique_ptr<ReleaseSession> Started(Dialogs& dialogs) const {
    SessionPlace place;
    place.exeFolder = folder_.Path();
    place.today = [] { return kToday; };
    auto session = std::make_unique<ReleaseSession>(std::move(place), dialogs);
    session->Start(-1);
    return session;
  }

  TempDir folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ReleaseSession> session_;
};

// Leaving the record (closing, Open Project): the question only for a
// changed record, and each answer's way on.
TEST_F(TypedWorkTest, LeavingAChangedRecordAsksAndEachAnswerGoesItsWay) {
  enum class Save { None, Chosen, Cancelled, Fails };
  const struct {
    const char* name;
    bool changed;
    std::optional<MessageAnswer> answer;  // nullopt: nothing is asked
    Save save;
    bool goesOn;
    bool keptAfter;  // the record counts as unchanged afterwards
  } cases[] = {
      {"unchanged", false, std::nullopt, Save::None, true, true},
      {"yes saves", true, MessageAnswer::Yes, Save::Chosen, true, true},
      {"yes, save dialog cancelled", true, MessageAnswer::Yes, Save::Cancelled, false, false},
      {"yes, save fails", true, MessageAnswer::Yes, Save::Fails, false, false},
      {"no drops", true, MessageAnswer::No, Save::None, true, false},
      {"cancel stays", true, MessageAnswer::Cancel, Save::None, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDialogs dialogs;
    const std::unique_ptr<ReleaseSession> session = Started(dialogs);
    // Options and previews are no part of the record: Save writes those.
    session->SetOptions({0, DosPage::Cp437, true, true, true});
    session->SetInsteadSpace("+");
    session->Preview(session->StartRecord());
    TReleaseInfo shown = session->StartRecord();
    if (c.changed) shown.memDesc = "typed by hand";
    if (c.answer) dialogs.SetNextAnswer(*c.answer);
    const std::string project = folder_.File("case" + std::to_string(++n) + ".vkp");
    if (c.save != Save::None)
      dialogs.SetNextFileName(c.save == Save::Cancelled ? std::nullopt : std::optional(project));

    bool goesOn = false;
    {
      FailingFileLayer layer;
      layer.failCreate = c.save == Save::Fails;
      ScopedFileLayer scoped(layer);
      goesOn = session->ConfirmLeavingRecord(shown);
    }
    EXPECT_EQ(goesOn, c.goesOn);
    if (c.answer) {
      ASSERT_FALSE(dialogs.Messages().empty());
      EXPECT_EQ(dialogs.Boxes()[0], kSaveQuestion);
      EXPECT_EQ(dialogs.Messages()[0].buttons, MessageButtons::YesNoCancel);
      EXPECT_EQ(dialogs.Messages()[0].icon, MessageIcon::Question);
    }
    if (c.save == Save::Fails) {
      // Said as any error is, and the work stays open.
      ASSERT_EQ(dialogs.Messages().size(), 2u);
      EXPECT_EQ(dialogs.Messages()[1].caption, "Varnock");
      EXPECT_EQ(dialogs.Messages()[1].icon, MessageIcon::Error);
    } else {
      EXPECT_EQ(dialogs.Messages().size(), c.answer ? 1u : 0u);
    }
    EXPECT_EQ(FileExists(project), c.save == Save::Chosen);
    if (c.save == Save::Chosen) {
      EXPECT_EQ(LoadProject(project, kToday).memDesc, "typed by hand");
    }

    // Asked again only while the changes are neither saved nor kept.
    dialogs.ClearRecords();
    dialogs.SetNextAnswer(MessageAnswer::Cancel);
    EXPECT_EQ(session->ConfirmLeavingRecord(shown), c.keptAfter);
    EXPECT_EQ(dialogs.Boxes().empty(), c.keptAfter);
  }
}

// The window keeps what its boxes show after filling them: a value a box
// changes is no change of the user's.
TEST_F(TypedWorkTest, TheRecordTheWindowKeepsIsTheOneHeldAgainst) {
  TReleaseInfo shown = session_->StartRecord();
  shown.edFileName = "lowered by the box";
  EXPECT_TRUE(session_->RecordChanged(shown));
  session_->KeepRecord(shown);
  EXPECT_FALSE(session_->RecordChanged(shown));
  EXPECT_TRUE(session_->ConfirmLeavingRecord(shown));
  EXPECT_TRUE(session_->RecordChanged(session_->StartRecord()));
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// Picking release types one after another over notes of the type's and of
// the user's own: asked once, and never again after a No until the memo is
// empty or holds a type's notes again.
TEST_F(TypedWorkTest, PickedTypesReplaceOnlyTheTypesNotesOrAfterAYes) {
  const std::string full = "Run it\r\n", update = "Patch it\r\nthen run\r\n";
  const struct {
    const char* step;
    std::optional<std::string> typed;  // the memo's text before the pick
    const char* type;
    std::optional<MessageAnswer> answer;  // nullopt: nothing is asked
    std::string notes;                    // the memo's text after it
  } steps[] = {
      {"the type's notes go", std::nullopt, "Update", std::nullopt, update},
      {"a type without notes empties it", std::nullopt, "Demo", std::nullopt, ""},
      {"an empty memo takes them", std::nullopt, "Full", std::nullopt, full},
      {"the picked type's own notes typed", update, "Update", std::nullopt, update},
      {"typed notes: yes", "mine\r\n", "Full", MessageAnswer::Yes, full},
      {"typed notes: no", "mine\r\n", "Update", MessageAnswer::No, "mine\r\n"},
      {"after a no, nothing is asked", std::nullopt, "Demo", std::nullopt, "mine\r\n"},
      {"nor at the next pick", "mine, more\r\n", "Update", std::nullopt, "mine, more\r\n"},
      {"until the memo is emptied", "", "Full", std::nullopt, full},
      {"then it asks again", "other\r\n", "Update", MessageAnswer::No, "other\r\n"},
      {"the last type's notes back", full, "Update", std::nullopt, update},
  };
  TReleaseInfo record = session_->StartRecord();
  EXPECT_EQ(record.memInstall, full);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    dialogs_.ClearRecords();
    if (s.typed) record.memInstall = *s.typed;
    record.cbReleaseType = s.type;
    if (s.answer) dialogs_.SetNextAnswer(*s.answer);
    session_->PickReleaseType(record);
    EXPECT_EQ(record.memInstall, s.notes);
    EXPECT_EQ(record.edFileNameType, s.type);
    if (s.answer) {
      ASSERT_EQ(dialogs_.Messages().size(), 1u);
      EXPECT_EQ(dialogs_.Boxes(),
                std::vector<std::string>{"Confirm|Replace the installation notes with the notes for \"" +
                                         std::string(s.type) + "\"?"});
      EXPECT_EQ(dialogs_.Messages()[0].buttons, MessageButtons::YesNo);
    } else {
      EXPECT_TRUE(dialogs_.Boxes().empty()) << dialogs_.Boxes().front();
    }
  }
}

}  // namespace
}  // namespace varnock::test
