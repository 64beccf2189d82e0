// The picture font and code page submenus.
#include "app/ViewMenus.h"

#include <QActionGroup>
#include <QMenu>
#include <utility>
#include <vector>

namespace varnock {
namespace {

template <class Value>
struct Choice {
  Value value;
  const char* text;
  const char* name;
};

// A submenu of checkable entries, the current one checked.
template <class Value>
QMenu* AddChoiceMenu(QMenu& menu, const char* title, const char* name, Value current,
                     const std::vector<Choice<Value>>& choices, std::function<void(Value)> chosen) {
  QMenu* submenu = menu.addMenu(QString::fromLatin1(title));
  submenu->setObjectName(QString::fromLatin1(name));
  auto* group = new QActionGroup(submenu);
  for (const Choice<Value>& choice : choices) {
    QAction* action = submenu->addAction(QString::fromLatin1(choice.text));
    action->setObjectName(QString::fromLatin1(choice.name));
    action->setCheckable(true);
    action->setChecked(choice.value == current);
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, submenu, [chosen, value = choice.value] { chosen(value); });
  }
  return submenu;
}

}  // namespace

QMenu* AddPictureFontMenu(QMenu& menu, PictureLook current, std::function<void(PictureLook)> chosen) {
  return AddChoiceMenu<PictureLook>(menu, "Picture font", "mnuPictureFont", current,
                                    {{PictureLook::Vga, "VGA 8x16", "actPictureVga"},
                                     {PictureLook::Vga9, "VGA 9x16", "actPictureVga9"},
                                     {PictureLook::Modern, "Modern (DejaVu Sans Mono)", "actPictureModern"}},
                                    std::move(chosen));
}

QMenu* AddCodePageMenu(QMenu& menu, CodePage current, std::function<void(CodePage)> chosen) {
  return AddChoiceMenu<CodePage>(menu, "Code page", "mnuCodePage", current,
                                 {{CodePage::Cp437, "CP437 (DOS, IBM PC)", "actCodePage437"},
                                  {CodePage::Cp866, "CP866 (DOS, Cyrillic)", "actCodePage866"},
                                  {CodePage::Cp1251, "Windows-1251", "actCodePage1251"}},
                                 std::move(chosen));
}

}  // namespace varnock
