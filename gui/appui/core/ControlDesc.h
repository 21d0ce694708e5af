#pragma once
// A control that the program makes in code rather than from a skin element. The description is
// written out as a temporary control node, as if a skin had named the type with those
// attributes, and built by the type's creator, so code-made controls follow the skin's rules.

#include "base/Rect.h"
#include "base/String.h"
#include "base/Types.h"

#include <limits>
#include <string>

namespace Quillmark {

class FControlNode;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

struct ControlDesc
{
	explicit ControlDesc(const char8* typeName) : typeName(typeName ? typeName : "") {}

	// The control node's attributes ("data", "name", "rect" or "unit-rect", the limits and
	// "title-just"/"value-just"), then its title. Numbers are written in the C locale.
	void writeNode(FControlNode& node) const;

	std::string typeName;
	std::string id;
	// Pixels; when empty, the unit rectangle (x, y, width, height) is written instead, with the
	// minimum unit size as its size when it has none.
	Rect rect;
	double unitRect[4] = {0, 0, 0, 0};
	double minUnitSize[2] = {0, 0};
	double maxUnitSize[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
	// Not written while the first part is at its default.
	double valueUnitRange[2] = {2147483647.0, -2147483648.0};
	String title;
	// Not held; the made control is bound to it.
	Binding::Value* value = nullptr;
};

// The described control (one reference for the caller, in no parent): the type's control
// creator builds it, else the view creator of a type still registered as a view. Null when
// the type is unknown or its creator made nothing.
UView* createControlFromDesc(const ControlDesc& desc);

} // namespace AppUI
} // namespace Quillmark
