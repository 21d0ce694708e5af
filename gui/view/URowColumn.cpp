#include "gui/view/URowColumn.h"

#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(URowColumn, UView)

URowColumn::URowColumn(const Rect& rect, uint32 style) : UView(rect, nullptr), UViewLayouter(style)
{
}

void URowColumn::relayout()
{
	layout(this);
	setLayoutSpecToCurrentSize();
}

void URowColumn::setMargins(int32 horizontal, int32 vertical)
{
	UViewLayouter::setMargins(horizontal, vertical);
	relayout();
}

void URowColumn::setMarginsAndSpacing(int32 horizontalMargin, int32 verticalMargin, int32 horizontalSpacing, int32 verticalSpacing)
{
	UViewLayouter::setMargins(horizontalMargin, verticalMargin, horizontalSpacing, verticalSpacing);
	relayout();
}

bool URowColumn::addViewBefore(UView* child, UView* before)
{
	bool added = UView::addView(child);
	if(added && before)
	{
		removeChildCore(child);
		insertChildCoreBefore(child, before);
	}
	relayout();
	return added;
}

void URowColumn::fitParentToSize()
{
	UView* parent = getParent();
	if(!parent)
		return;
	Rect frame = parent->getFrameRect();
	if(frame.getWidth() == getWidth() && frame.getHeight() == getHeight())
		return;
	frame.right = frame.left + getWidth();
	frame.bottom = frame.top + getHeight();
	if(UView* grandParent = parent->getParent())
		grandParent->setChildViewRect(parent, frame, true);
	else
		parent->setRect(frame, true);
}

bool URowColumn::addView(UView* child)
{
	UView::addView(child);
	relayout();
	return true;
}

bool URowColumn::insertView(int32 index, UView* child)
{
	UView::insertView(index, child);
	relayout();
	return true;
}

bool URowColumn::removeView(UView* child)
{
	bool removedChild = UView::removeView(child);
	if(removedChild)
		relayout();
	return removedChild;
}

bool URowColumn::finishCreation()
{
	relayout();
	layoutDone = true;
	return UView::finishCreation();
}

bool URowColumn::onSized(const Rect& oldClient)
{
	if(hasFlag(kNoAutosize))
		return true;
	bool result = UView::onSized(oldClient);
	onViewSized(this, oldClient);
	return result;
}

bool URowColumn::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	bool result = UView::setChildViewRect(child, rect, invalidate);
	if(result && !(has(kFitInParentAttached) && child->hasFlag(kNoAutosize)))
		relayout();
	return result;
}

void URowColumn::sizeToFit(int32 dx, int32 dy)
{
	UViewLayouter::sizeToFit(this, dx, dy);
}

bool URowColumn::removed(UView* parent)
{
	layoutDone = false;
	return UView::removed(parent);
}

bool URowColumn::attached(UView* parent)
{
	if(!layoutDone)
		relayout();
	if(isSuspended())
		return UView::attached(parent);
	// Children that size themselves as they attach would each lay the whole column out again:
	// they attach with its layout suspended, and it is laid out once afterwards when one did.
	std::vector<Point> sizes;
	sizes.reserve(size_t(getChildCount()));
	for(int32 index = 0; index < getChildCount(); index++)
		sizes.push_back(getChild(index)->getFrameSize());
	bool result = false;
	{
		Suspender suspended(*this, this, false);
		result = UView::attached(parent);
	}
	bool resized = getChildCount() != int32(sizes.size());
	for(int32 index = 0; index < getChildCount() && !resized; index++)
		resized = getChild(index)->getFrameSize() != sizes[size_t(index)];
	if(resized)
		relayout();
	return result;
}

} // namespace Quillmark
