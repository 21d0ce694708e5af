#include "gui/app/UStandardLayouter.h"

#include "base/FUnknown.h"
#include "gui/view/UView.h"

namespace Quillmark {

namespace UStandardLayouterDetail {

// Keeps its layouter alive and busy while it lives.
class BusyGuard : public FObject
{
public:
	explicit BusyGuard(UStandardLayouter* layouter) : layouter(layouter)
	{
		layouter->addRef();
		layouter->enterBusy();
	}
	BusyGuard(const BusyGuard&) = delete;
	BusyGuard& operator=(const BusyGuard&) = delete;
	~BusyGuard() override
	{
		layouter->leaveBusy();
		layouter->release();
	}

private:
	UStandardLayouter* layouter;
};

} // namespace UStandardLayouterDetail

bool UStandardLayouter::layout(UView* view, Rect& rect)
{
	if(isBusy())
		return false;
	enterBusy();
	if(view && (rect.getWidth() != view->getFrameRect().getWidth() ||
	             rect.getHeight() != view->getFrameRect().getHeight()))
	{
		IPtr<UView> keep(view);
		view->resizeTo(rect);
		rect.right = rect.left + view->getFrameRect().getWidth();
		rect.bottom = rect.top + view->getFrameRect().getHeight();
	}
	leaveBusy();
	return true;
}

bool UStandardLayouter::fitUpwards(UView* view)
{
	enterBusy();
	for(UView* current = view; current && !current->hasFlag(UView::kFixedSize); current = current->getParent())
		current->sizeToFit(0, 0);
	leaveBusy();
	return true;
}

FObject* UStandardLayouter::newGuard()
{
	return new UStandardLayouterDetail::BusyGuard(this);
}

} // namespace Quillmark
