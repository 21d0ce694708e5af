#include "gui/appui/views/AspectRatioView.h"

#include "base/Saturate.h"
#include "graphics/gtk/Rounding.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/window/UWindow.h"

#include <cmath>
#include <cstdlib>

namespace Quillmark::AppUI::Views {

namespace {

// Halves away from zero; beyond the int32 range the edge stops at the limit.
int32 addRounded(int32 edge, double extent)
{
	return saturateInt32(int64(edge) + GTK::saturatingInt32(std::round(extent)));
}

} // namespace

AspectRatioView::AspectRatioView(const Rect& rect) : UView(rect, nullptr) {}

AspectRatioView::AspectRatioView(const AspectRatioView& other)
: UView(other), ratio(other.ratio), heightLeads(other.heightLeads), sideChosen(other.sideChosen),
  liveResize(other.liveResize)
{
}

AspectRatioView::~AspectRatioView()
{
	stopListening();
}

bool AspectRatioView::registerWithUIWizard()
{
	return registerAppView(
	    kTypeName, [](const CreatorParams& params) -> UView* { return new AspectRatioView(params.getRect()); },
	    [] { return static_cast<FTagNode*>(new AppViewNode); });
}

bool AspectRatioView::constrainRect(Rect& rect)
{
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	if(width <= 0 || height <= 0 || (width == getWidth() && height == getHeight()))
		return UView::constrainRect(rect);
	if(GTK::nearlyZero(ratio))
	{
		// Without both sides there is no ratio to keep (a side of 0 would make it infinite or
		// NaN): the request passes, and a later change that finds a size takes the ratio.
		const Geometry::Size& size = getPreciseClientRect().size;
		const double taken = size.width > 0 && size.height > 0 ? size.width / size.height : 0;
		if(!std::isfinite(taken) || GTK::nearlyZero(taken))
			return UView::constrainRect(rect);
		ratio = taken;
	}

	bool heightLeadsNow = getWidth() <= getHeight();
	if(liveResize)
	{
		if(!sideChosen)
		{
			// Ties go to the height.
			heightLeads = std::llabs(getHeight() - height) >= std::llabs(getWidth() - width);
			sideChosen = true;
		}
		heightLeadsNow = heightLeads;
	}

	const Rect requested = rect;
	if(heightLeadsNow)
		rect.right = addRounded(rect.left, ratio * double(height));
	else
		rect.bottom = addRounded(rect.top, double(width) / ratio);
	UView::constrainRect(rect);
	return rect == requested;
}

bool AspectRatioView::attached(UView* parent)
{
	stopListening();
	if(UWindow* window = parent ? parent->getWindow() : nullptr; window && window->addWindowListener(this))
		listenedWindow = window;
	return UView::attached(parent);
}

bool AspectRatioView::removed(UView* parent)
{
	stopListening();
	return UView::removed(parent);
}

void AspectRatioView::beginLiveResize()
{
	liveResize = true;
}

void AspectRatioView::endLiveResize()
{
	liveResize = false;
	sideChosen = false;
	heightLeads = false;
}

void AspectRatioView::stopListening()
{
	if(UWindow* window = listenedWindow.get())
		window->removeWindowListener(this);
	listenedWindow = nullptr;
}

} // namespace Quillmark::AppUI::Views
