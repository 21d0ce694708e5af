#pragma once
// An empty view that only takes room in a layout. Some spacer types have a size of their own,
// whatever their skin node says.

#include "gui/view/UView.h"

namespace Quillmark::AppUI {

class Spacer final : public UView
{
public:
	SW_OBJECT_CLASS(Spacer, UView)

	explicit Spacer(const Rect& rect) : UView(rect, nullptr) {}
	CmObject* clone() const override { return nullptr; }

	// The rectangle of "sub-spacer" (alias "subspacer"), "gap-spacer" and "empty-spacer";
	// false for the spacer types that take their node's rectangle.
	static bool getFixedRect(const char8* typeName, Rect& rect);
};

} // namespace Quillmark::AppUI
