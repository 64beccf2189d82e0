// Command and control numbers of the window: the tool bar's commands, the
// controls whose notifications the window acts on, and the pages' extras.
#pragma once

namespace varnock::win32 {

enum ControlId : int {
  // Tool bar, left to right.
  kOpenProject = 100,
  kSaveProject,
  kLoadNfo,
  kLoadDiz,
  kPreviewNfo,
  kSave,
  kPack,
  kExit,
  kAbout,

  kToolBar = 150,
  kPageControl,
  kStatusBar,

  // The record's controls that raise a handler.
  kAppName = 200,
  kReleaseType,
  kFileName,
  kFileNameType,
  kInsteadSpace,
  kLowerCase,
  kWriteSfv,
  kCharsetWindows,
  kCharsetDos,
  kDosPage,
  kNamesDos,
  kNamesUtf8,
  kOtherControl,

  // The preview pages: box, note, picture toggle, picture.
  kNfoMemo = 300,
  kNfoNote,
  kNfoToggle,
  kNfoPicture,
  kDizMemo = 310,
  kDizNote,
  kDizToggle,
  kDizPicture,
  kAboutMemo = 320,
  // "Open NFO to view...": the view's line, its dismissal and its picture.
  kFileViewLine = 328,
  kFileViewClose = 329,
  kFileView = 330,

  // The boxes' menus.
  kMenuUndo = 400,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuDelete,
  kMenuSelectAll,
  kMenuSavePng,
  kMenuShowPicture,
  kMenuOpenView,
  kMenuLookVga,
  kMenuLookVga9,
  kMenuLookModern,
  kMenuPage437,
  kMenuPage866,
  kMenuPage1251,
};

// The clock's timer.
inline constexpr unsigned kClockTimer = 1;

}  // namespace varnock::win32
