#include "gui/plugview/UChildWindowFwdResizeView.h"

#include "base/Saturate.h"
#include "gui/plugview/UHostPlugView.h"

#include <cmath>

namespace Quillmark {

namespace ChildWindowFwdResizeDetail {

int32 scaledDown(int32 length, double scale)
{
	return saturateInt32(int64(double(length) / scale));
}

int32 scaledUp(int32 length, double scale, bool roundUp)
{
	const double scaled = double(length) * scale;
	const double whole = roundUp ? std::ceil(scaled) : scaled;
	if(!(whole < 2147483647.0))
		return 2147483647;
	return saturateInt32(int64(whole));
}

} // namespace ChildWindowFwdResizeDetail

UChildWindowFwdResizeView::UChildWindowFwdResizeView(void* parent, const Rect& rect, UHostPlugView* owner)
: UChildWindow(parent, rect, 0, nullptr), host(owner)
{
}

bool UChildWindowFwdResizeView::constrainRect(Rect& rect)
{
	using namespace ChildWindowFwdResizeDetail;
	const double scale = getRenderScaleFactor() > 0 ? getRenderScaleFactor() : 1.0;
	const Rect proposal = rect;
	Rect scaled(rect.left, rect.top, rect.left + scaledDown(rect.getWidth(), scale),
	            rect.top + scaledDown(rect.getHeight(), scale));
	UChildWindow::constrainRect(scaled);
	rect = Rect(scaled.left, scaled.top, scaled.left + scaledUp(scaled.getWidth(), scale, false),
	            scaled.top + scaledUp(scaled.getHeight(), scale, false));
	return rect.left == proposal.left && rect.top == proposal.top && rect.right == proposal.right &&
	       rect.bottom == proposal.bottom;
}

void UChildWindowFwdResizeView::sizeToFit(int32 extraWidth, int32 extraHeight)
{
	if(!host)
	{
		UChildWindow::sizeToFit(extraWidth, extraHeight);
		return;
	}
	using namespace ChildWindowFwdResizeDetail;
	Rect united;
	bool any = false;
	for(UView* child = getFirstChild(); child; child = getNextChild(child))
	{
		if(!child->isOpen())
			continue;
		if(any)
			united.unite(child->getFrameRect());
		else
			united = child->getFrameRect();
		any = true;
	}
	if(!any)
		return;
	const double scale = getRenderScaleFactor() > 0 ? getRenderScaleFactor() : 1.0;
	PlugViewRect wanted{0, 0, scaledUp(united.getWidth(), scale, true), scaledUp(united.getHeight(), scale, true)};
	const Rect& frame = getFrameRect();
	if(wanted.right == frame.getWidth() && wanted.bottom == frame.getHeight())
		return;
	const bool wasSuppressed = hasFlag(UView::kNoAutosize);
	setNoAutosize(true, false);
	host->requestHostResize(&wanted);
	setNoAutosize(wasSuppressed, false);
}

void UChildWindowFwdResizeView::renderScaleChanged(const UI::ScaleEvent&)
{
	requestCurrentSize();
}

void UChildWindowFwdResizeView::requestCurrentSize()
{
	if(host)
		host->requestWindowSize();
}

} // namespace Quillmark
