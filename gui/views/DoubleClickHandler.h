#pragma once
// A transparent container that hands only the second press of a double click to its children;
// with click-through the press still counts as unhandled, so the views behind it see it too.

#include "gui/view/UView.h"

namespace Quillmark {

class FViewNode;
class IController;

class DoubleClickHandler : public UView
{
public:
	SW_OBJECT_CLASS(DoubleClickHandler, UView)

	DoubleClickHandler(const Rect& rect, const char16* name, bool clickThrough);

	CmObject* clone() const override { return new DoubleClickHandler(*this); }
	bool onMouseDown(const Point& where) override;
	bool isClickThrough() const { return clickThrough; }

	// The skin's "DoubleClickHandler" view: its rectangle, name and "clickthrough" (true when
	// the node does not say).
	static UView* createFromSkin(FViewNode* node, IController* controller);

private:
	uint32 lastPress = 0;
	bool clickThrough = true;
};

} // namespace Quillmark
