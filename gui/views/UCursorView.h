#pragma once
// A view without drawing that shows a cursor while the mouse is over its rectangle (the skin's
// "cursor" of a view lies under the view as one of these).

#include "graphics/UCursor.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UCursorView : public UView
{
public:
	SW_OBJECT_CLASS(UCursorView, UView)

	// The cursor is held with a reference (null shows none); the attach flags are the view's.
	UCursorView(const Rect& rect, UCursor* cursor, uint32 attachFlags);

	UCursor* getCursor() const { return cursor; }

	// Entering and moving show the cursor; leaving gives it back when it is still this view's.
	bool onMouseEnter(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool removed(UView* parent) override;
	// Shares the cursor; the copy starts detached like every copied view.
	CmObject* clone() const override { return new UCursorView(*this); }

private:
	IPtr<UCursor> cursor;
};

} // namespace Quillmark
