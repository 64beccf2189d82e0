// The submenus that choose how pictures are drawn: "Picture font" (the
// look) and "View NFO files as" (the page a viewed file's bytes are shown in),
// shared by the context menus of the preview boxes, the About page and the
// file view; and the entries that save a text as UTF-8 or HTML.
#pragma once

#include <functional>

#include "platform/CodePage.h"
#include "png/PictureFont.h"
#include "render/TextExport.h"

class QMenu;

namespace varnock {

// Adds "Picture font" to `menu`, `current` checked; `chosen` runs when the
// user picks one.
QMenu* AddPictureFontMenu(QMenu& menu, PictureLook current, std::function<void(PictureLook)> chosen);

// Adds "View NFO files as" (CP437, CP866, Windows-1251) to `menu`, `current` checked.
QMenu* AddCodePageMenu(QMenu& menu, CodePage current, std::function<void(CodePage)> chosen);

// Adds "Save as UTF-8 text..." and "Save as HTML..." to `menu`; `chosen`
// runs with the format of the one the user picks.
void AddExportEntries(QMenu& menu, const std::function<void(TextExport)>& chosen);

}  // namespace varnock
