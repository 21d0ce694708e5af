/*
 * Finds a scroll view inside the zone, listens to it and to its window, and sets its style so that
 * it shows overlay bars in the wanted directions. zoneAttached starts the binding; zoneRemoved,
 * the removal of the scroll view and the destructor end it through unbind.
 */
#include "gui/zones/ZoneViewScrollerOverlayStrategy.h"

#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "gui/zones/ZoneViewBase.h"

namespace Quillmark::ZoneViews {

ZoneViewScrollerOverlayStrategy::~ZoneViewScrollerOverlayStrategy()
{
	unbind();
}

UView* ZoneViewScrollerOverlayStrategy::getScrollViewWindow() const
{
	return windowGuard && windowGuard->isAlive() ? window : nullptr;
}

void ZoneViewScrollerOverlayStrategy::zoneAttached()
{
	bindScrollView(zone ? ZoneViewBase::findScrollView(zone) : nullptr);
}

void ZoneViewScrollerOverlayStrategy::unbind()
{
	// The window is reached through its guard, since the raw pointer may be stale; both fields are
	// cleared only after that check has used them.
	if(UView* alive = getScrollViewWindow())
		alive->removeViewListener(this);
	window = nullptr;
	windowGuard = nullptr;
	if(scrollView)
		scrollView->removeViewListener(this);
	scrollView = nullptr;
}

void ZoneViewScrollerOverlayStrategy::bindScrollView(UView* view)
{
	// Without a zone even a null view does nothing, so zoneRemoved ends the binding only if it
	// runs before detach.
	if(!zone)
		return;
	UScrollView* found = view ? ZoneViewBase::findScrollView(view) : nullptr;
	if(found == scrollView)
		return;
	unbind();
	scrollView = found;
	if(!scrollView)
		return;
	if(UWindow* own = scrollView->getWindow())
	{
		window = own;
		windowGuard =
		    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(own->Core::WeakGuard::address()));
		window->addViewListener(this);
	}
	scrollView->addViewListener(this);

	const uint64 style = scrollView->getStyle();
	uint64 removeBits = 0;
	if(flags & kScrollerRightEdge)
	{
		if((style & UScrollView::kHScroll) && !(flags & kScrollerBottomEdge))
			removeBits |= UScrollView::kHScroll;
	}
	else
		removeBits |= UScrollView::kVScroll;
	if(removeBits)
		scrollView->clearStyleFlags(removeBits);

	const uint64 wanted = UScrollView::kOverlayScrollbars | UScrollView::kAutoHideHorizontal | UScrollView::kAutoHideVertical;
	// Both masks come from the style read before the change. With only the right edge wanted, a
	// view that has only kHScroll loses it and gains kVScroll, the overlay bit and both auto-hide
	// bits.
	uint64 addBits = wanted & ~style;
	if((flags & kScrollerRightEdge) && !(style & UScrollView::kVScroll))
		addBits |= UScrollView::kVScroll;
	if((flags & kScrollerBottomEdge) && !(style & UScrollView::kHScroll))
		addBits |= UScrollView::kHScroll;
	if(addBits)
		scrollView->setStyleFlags(addBits);
}

void ZoneViewScrollerOverlayStrategy::viewRemoved(const UI::ViewEvent& event)
{
	UView* alive = getScrollViewWindow();
	if(alive && alive->getUIView() && alive->getUIView()->id == event.viewId)
	{
		// Only the window listener goes here; the scroll view stays bound.
		alive->removeViewListener(this);
		window = nullptr;
		windowGuard = nullptr;
		return;
	}
	if(scrollView && scrollView->getUIView() && scrollView->getUIView()->id == event.viewId)
		bindScrollView(nullptr);
}

} // namespace Quillmark::ZoneViews
