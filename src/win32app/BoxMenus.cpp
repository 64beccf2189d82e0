// The boxes' menus.
#include "win32app/BoxMenus.h"

#include <array>
#include <string>

#include "session/WindowTexts.h"
#include "win32app/ControlIds.h"
#include "win32app/Ui.h"

namespace varnock::win32 {
namespace {

// The id comes back in WM_COMMAND when the item is picked; a disabled item is grayed and a checked
// one ticked.
void Add(HMENU to, int id, const std::wstring& text, bool enabled = true, bool checked = false) {
  AppendMenuW(to, MF_STRING | (enabled ? 0u : MF_GRAYED) | (checked ? MF_CHECKED : 0u), static_cast<UINT_PTR>(id),
              text.c_str());
}

void Separate(HMENU menu) {
  // An empty menu gets no separator, so the picture and file view menus never open with a line.
  if (GetMenuItemCount(menu) > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void AddEditEntries(HMENU menu, const BoxMenuState& state) {
  // Only the preview text gets the full set of edit entries; the About text offers Copy and Select
  // All; any other box gets none.
  if (state.box == MenuBox::PreviewText) {
    Add(menu, kMenuUndo, L"&Undo", state.canUndo);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    Add(menu, kMenuCut, L"Cu&t", state.selected);
    Add(menu, kMenuCopy, L"&Copy", state.selected);
    Add(menu, kMenuPaste, L"&Paste", state.canPaste);
    Add(menu, kMenuDelete, L"&Delete", state.selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    Add(menu, kMenuSelectAll, L"Select &All");
  } else if (state.box == MenuBox::AboutText) {
    Add(menu, kMenuCopy, L"&Copy", state.selected);
    Add(menu, kMenuSelectAll, L"Select &All");
  }
}

// A submenu of choices, numbered from `firstId` in the table's order.
template <class Value, size_t kCount>
void AddChoices(HMENU menu, const char* label, int firstId, const std::array<MenuChoice<Value>, kCount>& choices,
                Value current) {
  HMENU submenu = CreatePopupMenu();
  for (size_t i = 0; i < kCount; ++i)
    Add(submenu, firstId + static_cast<int>(i), Wide(choices[i].label), true, choices[i].value == current);
  // Attached with MF_POPUP, the submenu belongs to `menu` and is destroyed along with it.
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), Wide(label).c_str());
}

void AddExportEntries(HMENU menu) {
  for (size_t i = 0; i < kExportEntries.size(); ++i)
    Add(menu, kMenuSaveUtf8 + static_cast<int>(i), Wide(kExportEntries[i].label));
}

}  // namespace

HMENU MakeBoxMenu(const BoxMenuState& state) {
  HMENU menu = CreatePopupMenu();
  AddEditEntries(menu, state);
  // Both preview boxes offer Save PNG, the export entries and the picture toggle; the file view
  // offers only the export entries.
  if (state.box == MenuBox::PreviewText || state.box == MenuBox::PreviewPicture) {
    Separate(menu);
    Add(menu, kMenuSavePng, Wide(kSavePngLabel));
    AddExportEntries(menu);
    Add(menu, kMenuShowPicture, Wide(kShowPictureLabel), true, state.showingPicture);
  } else if (state.box == MenuBox::FileView) {
    AddExportEntries(menu);
  }
  // Every menu ends with Open view and the two choice submenus, after a separator if anything came
  // before them.
  Separate(menu);
  Add(menu, kMenuOpenView, Wide(kOpenViewLabel));
  AddChoices(menu, kPictureFontLabel, kMenuLookVga, kPictureFontChoices, state.look);
  AddChoices(menu, kCodePageLabel, kMenuPage437, kCodePageChoices, state.viewPage);
  return menu;
}

}  // namespace varnock::win32
