#pragma once
// The menus a control pops up for its bound value, modal: the option menu at the anchor's
// top-left corner with the current choice checked and placed under the pointer, and the command
// menu at its bottom-left corner that writes every choice, the current one too. A value without
// a menu of its own gets a temporary one with an item per integer of its range; a range of more
// than UMenuValue::kMaxMenuRange integers opens nothing.

namespace Quillmark::AppUI {

class IConnect;

namespace Popups {

void runOptionMenuPopup(IConnect& connect);
void runCommandMenuPopup(IConnect& connect);

} // namespace Popups
} // namespace Quillmark::AppUI
