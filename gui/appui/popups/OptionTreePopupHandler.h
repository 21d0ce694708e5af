#pragma once
// The option-tree popup of a value: its choices as a menu tree over a rectangle of the screen;
// the choice sets the value. Preset values show their presets with one submenu per sub-list.

#include "base/Rect.h"
#include "base/Types.h"

namespace Quillmark {

class UWindow;
namespace Binding {
class Value;
}

namespace AppUI::Popups {

class OptionTreePopupHandler
{
public:
	// Opens below the rectangle's top-left corner; the footer template is not shown. True when
	// something was chosen.
	static bool runPopup(Binding::Value* value, const Rect& screenRect, UWindow* window, const char8* footerTemplate);
};

} // namespace AppUI::Popups

} // namespace Quillmark
