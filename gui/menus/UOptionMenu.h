#pragma once
// The option menu's menu of a value, popped up at a point: the one piece of the option menu that
// value boxes and switches use on their own.

#include "base/Point.h"
#include "base/Types.h"

namespace Quillmark {

namespace Binding {
class Value;
}

class UOptionMenu
{
public:
	// Pops the value's menu (a menu value's own, else one item per integer of its range) up at
	// a screen point and writes the choice into the value; answers the chosen flat index, -1
	// when no menu could be made or nothing was chosen.
	static int32 popupValueMenu(const Point& screenPoint, Binding::Value* value, uint32 menuFlags, bool noCurrentItem);
};

} // namespace Quillmark
