#include "gui/views/UCursorView.h"

namespace Quillmark {

UCursorView::UCursorView(const Rect& rect, UCursor* cursor, uint32 attachFlags)
: UView(rect, nullptr), cursor(cursor)
{
	setAttachFlags(attachFlags);
}

bool UCursorView::onMouseEnter(const Point& where)
{
	if(cursor)
		setCursor(cursor);
	return UView::onMouseEnter(where);
}

bool UCursorView::onMouseMoved(const Point& where)
{
	// Another view may have taken the cursor while the mouse stayed here.
	if(cursor)
		setCursor(cursor);
	return UView::onMouseMoved(where);
}

bool UCursorView::onMouseExit(const Point& where)
{
	resetCursor();
	return UView::onMouseExit(where);
}

bool UCursorView::removed(UView* parent)
{
	resetCursor();
	return UView::removed(parent);
}

} // namespace Quillmark
