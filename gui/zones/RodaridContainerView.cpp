#include "gui/zones/RodaridContainerView.h"

namespace Quillmark::ZoneViews {

bool RodaridContainerView::setChildViewRect(UView* view, const Rect& rect, bool invalidate)
{
	Rect wanted = rect;
	if(view == this && sizeWindow)
	{
		wanted.right += kSizeWindowMargin;
		wanted.bottom += kSizeWindowMargin;
	}
	UView::setChildViewRect(view, wanted, invalidate);
	if(sizeWindow)
		for(UView* fitting = this; fitting; fitting = fitting->getParent())
			fitting->sizeToFit(0, 0);
	return true;
}

void RodaridContainerView::updateClientRect()
{
	if(!sizeWindow)
	{
		UView::updateClientRect();
		return;
	}
	const Rect& frame = getFrameRect();
	setClientRect(Rect(0, 0, std::max(0, frame.getWidth() - kSizeWindowMargin), std::max(0, frame.getHeight() - kSizeWindowMargin)));
}

} // namespace Quillmark::ZoneViews
