/*
 * Places the first child of a container by style bits, each axis on its own, or gives a second
 * child the room the first leaves. Adding a child, sizing the container and changing a child's
 * rectangle all lead to align, which settles sizes first and positions after. The group name is
 * kept just as a hash, computed the same way when it is set and when it is compared.
 */
#include "gui/views/UAlignView.h"

#include "base/CmString.h"
#include "base/values/Value.h"


namespace Quillmark {

namespace UAlignViewDetail {

constexpr uint32 kGroupHashRange = 0x7FFFFFFF;

int32 groupHashOf(const char8* name)
{
	// Null and empty names both give 0, so isInGroup with either matches a view that was given no
	// group.
	if(!name || !*name)
		return 0;
	return int32(CmString(name).hash(kGroupHashRange));
}

// The first choice of the axis that is set, as the child's new near edge; the present one
// without any.
int32 placeOnAxis(int32 style, int32 centre, int32 limitLow, int32 limitHigh, int32 far, int32 room, int32 size,
                  int32 present)
{
	// Negative for a child larger than the room: 40 in 100 starts at 30, 140 in 100 at -20. The
	// subtraction is done in 64 bits so that it cannot overflow.
	const int32 centred = int32((int64(room) - size) / 2);
	if(style & centre)
		return centred;
	// The limits matter for a child of 140 in a room of 100: the low limit puts it at 0 and keeps
	// its near edge in sight, the high limit puts it at -40 and keeps its far edge.
	if(style & limitLow)
		return size < room ? centred : 0;
	if(style & limitHigh)
		return size < room ? centred : room - size;
	if(style & far)
		return room - size;
	return present;
}

} // namespace UAlignViewDetail

// ---- UAlignView ----

UAlignView::UAlignView(const Rect& rect, int32 style, const char8* groupName)
: UView(rect, nullptr), style(style), group(UAlignViewDetail::groupHashOf(groupName))
{
	setFlag(kFixedSize, true);
}

void UAlignView::setGroup(const char8* name)
{
	group = UAlignViewDetail::groupHashOf(name);
}

bool UAlignView::isInGroup(const char8* name) const
{
	return UAlignViewDetail::groupHashOf(name) == group;
}

void UAlignView::align()
{
	using namespace UAlignViewDetail;
	UView* child = getFirstChild();
	if(!child)
		return;
	const int32 w = getWidth(), h = getHeight();
	Rect c = child->getFrameRect();
	if(inTwoChildMode())
	{
		// Two children: the second takes the room beside or below the first. With more, the
		// mode places nothing.
		if(getChildCount() == 2)
		{
			// In a 100 x 200 view with a first child 30 high, kVAdjust gives the second child the
			// rectangle from (0, 30) to (100, 200).
			Rect rest(0, 0, w, h);
			if(style & kVAdjust)
				rest.top = c.getHeight();
			if(style & kHAdjust)
				rest.left = c.getWidth();
			getLastChild()->setRect(rest, true);
		}
		return;
	}
	if(style & kResizeToChild)
	{
		Rect frame = getFrameRect();
		const Rect before = frame;
		// The frame grows to the child but does not shrink to it.
		if(frame.getWidth() < c.getWidth())
			frame.right = frame.left + c.getWidth();
		if(frame.getHeight() < c.getHeight())
			frame.bottom = frame.top + c.getHeight();
		if(frame != before)
		{
			if(UView* parent = getParent())
				parent->setChildViewRect(this, frame, isOpen());
			else
				setRect(frame, true);
		}
	}
	else if(style & kFitInParentKeepRatio)
	{
		const Rect& frame = getFrameRect();
		// An empty child has no aspect to keep: it stays as it is.
		if(!frame.isEmpty() && !c.isEmpty())
		{
			const float outer = float(frame.getWidth()) / float(frame.getHeight());
			const float inner = float(c.getWidth()) / float(c.getHeight());
			// The tighter side decides. A 50 x 50 child in a 200 x 100 frame has ratio 1 against
			// 2, so it takes the height 100 and becomes 100 x 100; in a 100 x 200 frame it takes
			// the width instead. Small children are enlarged too.
			if(outer > inner)
			{
				c.bottom = c.top + frame.getHeight();
				c.right = c.left + Binding::truncateToInt32(double(inner) * frame.getHeight());
			}
			else
			{
				c.right = c.left + frame.getWidth();
				c.bottom = c.top + Binding::truncateToInt32(frame.getWidth() / double(inner));
			}
		}
	}
	const int32 x = placeOnAxis(style, kHCenter, kHCenterLimitLeft, kHCenterLimitRight, kRight, w, c.getWidth(), c.left);
	const int32 y = placeOnAxis(style, kVCenter, kVCenterLimitTop, kVCenterLimitBottom, kBottom, h, c.getHeight(), c.top);
	c.moveTo(Point(x, y));
	child->setRect(c, true);
	if(style & kHideClipped)
	{
		const bool inside = c.left >= 0 && c.top >= 0 && c.right <= w && c.bottom <= h;
		// Compared first, so setOpen is called just when the state has to change.
		if(inside != child->isOpen())
			child->setOpen(inside);
	}
}

bool UAlignView::addView(UView* child)
{
	UView::addView(child);
	align();
	return true;
}

bool UAlignView::onSized(const Rect& oldClient)
{
	// Other styles skip the base class's handling of the new size and rely on align alone.
	if(style & (kHAdjust | kVAdjust | kRespectChildAttach))
		UView::onSized(oldClient);
	align();
	return true;
}

bool UAlignView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	const Rect before = child ? child->getFrameRect() : Rect();
	const bool result = UView::setChildViewRect(child, rect, invalidate);
	// Realigns just when the child's frame really changed, not on each accepted request.
	if(result && child && child->getFrameRect() != before)
		align();
	return result;
}

void UAlignView::sizeToFit(int32 extraRight, int32 extraBottom)
{
	// A single-child view keeps its size here unless it is still unattached with an empty frame;
	// it then takes its first size from the base class.
	if(inTwoChildMode() || (!isAttached() && getFrameRect().isEmpty()))
		UView::sizeToFit(extraRight, extraBottom);
}

} // namespace Quillmark
