#include "gui/view/UView.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace {

struct Axis
{
	bool vertical;
	bool forward;

	int32& lead(Rect& rect) const { return vertical ? (forward ? rect.top : rect.bottom) : (forward ? rect.left : rect.right); }
	int32& trail(Rect& rect) const { return vertical ? (forward ? rect.bottom : rect.top) : (forward ? rect.right : rect.left); }
	int32 extent(const Rect& rect) const { return vertical ? rect.getHeight() : rect.getWidth(); }
	uint32 bothEdges() const
	{
		return vertical ? (UView::kAttachTop | UView::kAttachBottom) : (UView::kAttachLeft | UView::kAttachRight);
	}
	// Whether a rectangle's leading edge lies at or beyond the edge, along the direction.
	bool beyond(Rect rect, int32 edge) const { return forward ? lead(rect) >= edge : lead(rect) <= edge; }
	// Moves a rectangle by the distance along the direction; one held at both edges keeps its
	// trailing edge and changes its size instead.
	void shift(UView* view, int32 distance) const
	{
		Rect rect = view->getFrameRect();
		const int32 step = forward ? distance : -distance;
		lead(rect) += step;
		if((view->getAttachFlags() & bothEdges()) != bothEdges())
			trail(rect) += step;
		view->setRect(rect, true);
	}
};

// The container's children other than the child whose leading edge lies beyond the edge.
std::vector<UView*> childrenBeyond(UView* container, UView* child, const Axis& axis, int32 edge)
{
	std::vector<UView*> found;
	for(int32 i = 0; i < container->getChildCount(); ++i)
		if(UView* other = container->getChild(i); other && other != child && axis.beyond(other->getFrameRect(), edge))
			found.push_back(other);
	return found;
}

} // namespace

bool UView::insertDocked(UView* container, UView* child, int32 margin, int32 side)
{
	if(!container || !child)
		return false;
	const Axis axis{(side & 0x01) != 0, (side & 0x02) != 0};
	Rect rect = child->getFrameRect();
	const int32 distance = axis.extent(rect) + margin;
	for(UView* other : childrenBeyond(container, child, axis, axis.lead(rect)))
		axis.shift(other, distance);
	return container->addView(child);
}

bool UView::removeDocked(UView* container, UView* child, int32, int32 side)
{
	if(!container || !child || child->getParent() != container)
		return false;
	const Axis axis{(side & 0x01) != 0, (side & 0x02) != 0};
	Rect rect = child->getFrameRect();
	const int32 edge = axis.lead(rect);
	if(!container->removeView(child))
		return false;
	std::vector<UView*> others = childrenBeyond(container, child, axis, edge);
	if(others.empty())
		return true;
	int32 nearest = 0;
	for(size_t i = 0; i < others.size(); ++i)
	{
		Rect other = others[i]->getFrameRect();
		const int32 position = axis.lead(other);
		nearest = i == 0 ? position : (axis.forward ? std::min(nearest, position) : std::max(nearest, position));
	}
	const int32 distance = axis.forward ? nearest - edge : edge - nearest;
	for(UView* other : others)
		axis.shift(other, -distance);
	return true;
}

} // namespace Quillmark
