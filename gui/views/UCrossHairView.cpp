/*
 * Passes a view's mouse and paint events on to a cross-hair cursor, turning view coordinates into
 * window coordinates on the way. The mouse handlers call the mover's operations, which get the
 * window position back through the overridden convertPosition; painting converts its update
 * rectangle itself.
 */
#include "gui/views/UCrossHairView.h"

namespace Quillmark {

void UCrossHairMover::drawCrossHair(const Rect& update)
{
	if(cursor)
		cursor->draw(update);
}

void UCrossHairMover::crossHairMouseMoved(const Point& where)
{
	if(cursor)
		cursor->moveTo(convertPosition(where));
}

void UCrossHairMover::crossHairMouseEntered(const Point& where)
{
	if(!cursor)
		return;
	cursor->moveTo(convertPosition(where));
	cursor->show();
}

void UCrossHairMover::crossHairMouseExited()
{
	if(cursor)
		cursor->hide();
}

UCrossHairView::UCrossHairView(const Rect& rect) : UView(rect, nullptr)
{
	setCrossHair(new UCrossHairCursor(*this, 0));
}

UCrossHairView::UCrossHairView(const UCrossHairView& other) : UView(other), UCrossHairMover()
{
	setCrossHair(new UCrossHairCursor(*this, other.getCrossHair() ? other.getCrossHair()->getHideFlags() : 0));
}

int32 UCrossHairView::draw(const Rect& updateRect)
{
	// The view paints first, so the lines come out on top of it.
	UView::draw(updateRect);
	Point topLeft(updateRect.left, updateRect.top);
	localToWindow(topLeft);
	// Only the corner is converted: in a view at window (100, 50), an update of (10, 10, 30, 20)
	// becomes (110, 60, 130, 70).
	drawCrossHair(Rect(topLeft.x, topLeft.y, topLeft.x + updateRect.getWidth(), topLeft.y + updateRect.getHeight()));
	return 1;
}

bool UCrossHairView::onMouseMoved(const Point& where)
{
	crossHairMouseMoved(where);
	return true;
}

bool UCrossHairView::onMouseEnter(const Point& where)
{
	crossHairMouseEntered(where);
	return true;
}

bool UCrossHairView::onMouseExit(const Point&)
{
	crossHairMouseExited();
	return true;
}

Point UCrossHairView::convertPosition(const Point& where)
{
	Point inWindow = where;
	localToWindow(inWindow);
	return inWindow;
}

} // namespace Quillmark
