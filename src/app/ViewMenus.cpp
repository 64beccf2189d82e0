// The picture font and code page submenus.
#include "app/ViewMenus.h"

#include <QActionGroup>
#include <QMenu>
#include <array>
#include <utility>

#include "session/WindowTexts.h"

namespace varnock {
namespace {

// A submenu of checkable entries, the current one checked.
template <class Value, size_t kCount>
QMenu* AddChoiceMenu(QMenu& menu, const char* title, const char* name, Value current,
                     const std::array<MenuChoice<Value>, kCount>& choices, std::function<void(Value)> chosen) {
  // menu.addMenu makes the submenu and gives it to `menu` to own; it gets the object name so that
  // callers and tests can find it among the menu's children.
  QMenu* submenu = menu.addMenu(QString::fromLatin1(title));
  submenu->setObjectName(QString::fromLatin1(name));
  // The group is parented to the submenu, so it is deleted with it; a QActionGroup is exclusive by
  // default, so checking one entry unchecks the entry checked before.
  auto* group = new QActionGroup(submenu);
  for (const MenuChoice<Value>& choice : choices) {
    QAction* action = submenu->addAction(QString::fromLatin1(choice.label));
    action->setObjectName(QString::fromLatin1(choice.name));
    action->setCheckable(true);
    // Only an entry whose value equals `current` starts checked; when none equals it, the submenu
    // opens with nothing checked.
    action->setChecked(choice.value == current);
    group->addAction(action);
    // The lambda holds its own copy of `chosen` and of this entry's value, so the callback still
    // works after this function returns; the submenu is the connection's context, so the
    // connection ends when the submenu is deleted.
    QObject::connect(action, &QAction::triggered, submenu, [chosen, value = choice.value] { chosen(value); });
  }
  return submenu;
}

}  // namespace

QMenu* AddPictureFontMenu(QMenu& menu, PictureLook current, std::function<void(PictureLook)> chosen) {
  // Both public menus share AddChoiceMenu and differ only in title, object name and choice table;
  // the table's size is taken from its std::array type.
  return AddChoiceMenu(menu, kPictureFontLabel, kPictureFontMenuName, current, kPictureFontChoices, std::move(chosen));
}

QMenu* AddCodePageMenu(QMenu& menu, CodePage current, std::function<void(CodePage)> chosen) {
  return AddChoiceMenu(menu, kCodePageLabel, kCodePageMenuName, current, kCodePageChoices, std::move(chosen));
}

void AddExportEntries(QMenu& menu, const std::function<void(TextExport)>& chosen) {
  for (const MenuChoice<TextExport>& entry : kExportEntries) {
    QAction* action = menu.addAction(QString::fromLatin1(entry.label));
    action->setObjectName(QString::fromLatin1(entry.name));
    // These entries are plain actions added straight to `menu`, with no submenu, group or check
    // mark; each one calls `chosen` with the format its entry names.
    QObject::connect(action, &QAction::triggered, &menu, [chosen, format = entry.value] { chosen(format); });
  }
}

}  // namespace varnock
