/*
 * Records the first child's chosen edges as fractions of the view's size when it is added, and
 * sets them again from those fractions on each resize. Edges without a style bit keep their pixel
 * position.
 */
#include "gui/views/URelativeAttachView.h"

#include "base/values/Value.h"

namespace Quillmark {

bool URelativeAttachView::addView(UView* child)
{
	// Asked before the base call, which changes the count.
	const bool first = getChildCount() == 0;
	const bool result = UView::addView(child);
	if(!first || !child)
		return result;
	const Rect& frame = getFrameRect();
	const Rect& c = child->getFrameRect();
	const int32 w = frame.getWidth(), h = frame.getHeight();
	if(w > 0)
	{
		if(style & kLeft)
			left = float(c.left) / float(w);
		if(style & kRight)
			right = float(c.right) / float(w);
	}
	else
		left = right = 0;
	if(h > 0)
	{
		if(style & kTop)
			top = float(c.top) / float(h);
		if(style & kBottom)
			bottom = float(c.bottom) / float(h);
	}
	else
		top = bottom = 0;
	return result;
}

bool URelativeAttachView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	UView* child = getFirstChild();
	if(style == 0 || !child)
		return result;
	const Rect& frame = getFrameRect();
	Rect r = child->getFrameRect();
	// A right edge at 50 in a width of 200 is kept as 0.25 and lands at 75 when the width becomes
	// 300.
	if(style & kLeft)
		r.left = Binding::truncateToInt32(double(frame.getWidth()) * left);
	if(style & kRight)
		r.right = Binding::truncateToInt32(double(frame.getWidth()) * right);
	if(style & kTop)
		r.top = Binding::truncateToInt32(double(frame.getHeight()) * top);
	if(style & kBottom)
		r.bottom = Binding::truncateToInt32(double(frame.getHeight()) * bottom);
	child->setRect(r, true);
	return result;
}

} // namespace Quillmark
