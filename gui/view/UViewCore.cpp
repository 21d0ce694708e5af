/*
 * Keeps a classic view's integer rectangles in step with the double geometry of its core, and owns
 * the objects hung on that core. The integer setters store their cache, then hand over to the
 * double overloads only if the geometry differs. Those go through the UI layer and derive the
 * caches again from the stored result.
 */
#include "gui/view/UViewCore.h"

#include "graphics/gtk/Rounding.h"
#include "ui/context/IAction.h"
#include "ui/context/IDrawable.h"
#include "ui/context/Focusable.h"
#include "ui/context/IFocusNavigationProvider.h"
#include "ui/context/IFocusTraversalPolicy.h"
#include "ui/layout/SizeLimitOps.h"

namespace Quillmark {

Rect truncatedRect(const Geometry::Rect& rect)
{
	// The far edges add the truncated parts, as the caches always did.
	int32 left = truncateToInt32(rect.origin.x);
	int32 top = truncateToInt32(rect.origin.y);
	// Truncating position and size separately can differ from truncating the far edge: x 0.6 and
	// width 1.6 give right 0 + 1 = 1, not 2. Adding as doubles lets a sum past the int32 range
	// saturate.
	return {left, top, truncateToInt32(double(left) + truncateToInt32(rect.size.width)),
	        truncateToInt32(double(top) + truncateToInt32(rect.size.height))};
}

Geometry::Rect toPreciseRect(const Rect& rect)
{
	// Widened before subtracting, since right minus left can exceed int32.
	return {{double(rect.left), double(rect.top)},
	        {double(rect.right) - double(rect.left), double(rect.bottom) - double(rect.top)}};
}

Rect roundedOutRect(const Geometry::Rect& rect)
{
	return GTK::integerRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

UViewCore::UViewCore(UView* owner) : UI::View(owner)
{
}

// Action tables, focus objects and drawable stay null here: the destructor frees them, so two
// cores must not share them.
UViewCore::UViewCore(const UViewCore& other, UView* owner)
: UI::View(other, owner), clientCache(other.clientCache), frameCache(other.frameCache)
{
}

UViewCore::~UViewCore()
{
	delete drawable;
	delete focusable;
	if(traversalPolicy)
		traversalPolicy->release();
	if(navigationProvider)
		navigationProvider->release();
	for(int32 table : {1, 0})
	{
		if(!actions[table])
			continue;
		for(ActionEntry& entry : *actions[table])
			entry.action->release();
		delete actions[table];
	}
}

void UViewCore::setFrameRect(const Rect& rect, bool recomputeClient)
{
	frameCache = rect;
	Geometry::Rect precise = toPreciseRect(rect);
	// Returning here also skips the client update, even with recomputeClient set.
	if(precise == frame)
		return;
	setFrameRect(precise, recomputeClient);
}

void UViewCore::setFrameRect(const Geometry::Rect& rect, bool recomputeClient)
{
	UI::ViewContext::setFrameRect(*this, rect, recomputeClient);
	frameCache = truncatedRect(frame);
	// Without recomputeClient, clientCache keeps its previous value.
	if(recomputeClient)
		clientCache = truncatedRect(client);
}

void UViewCore::setClientRect(const Rect& rect, bool refreshFrameCache)
{
	clientCache = rect;
	Geometry::Rect precise = toPreciseRect(rect);
	if(precise == client)
		return;
	setClientRect(precise, refreshFrameCache);
}

void UViewCore::setClientRect(const Geometry::Rect& rect, bool refreshFrameCache)
{
	UI::ViewContext::setClientRect(*this, rect, refreshFrameCache);
	clientCache = truncatedRect(client);
	if(refreshFrameCache)
		frameCache = truncatedRect(frame);
}

void UViewCore::clientRectUpdated()
{
	// Written directly, not through setClientRect, so frameCache is left alone.
	client = UI::Layout::rodaridRect(frame, spacings);
	flags &= ~uint32(kClientNeedsUpdate);
	clientCache = truncatedRect(client);
}

void UViewCore::refreshCaches()
{
	frameCache = truncatedRect(frame);
	clientCache = truncatedRect(client);
}

// Null for a table other than 0 or 1, or one not yet made when create is false. The core keeps
// ownership.
UViewCore::ActionTable* UViewCore::getActions(int32 table, bool create)
{
	if(table < 0 || table > 1)
		return nullptr;
	if(!actions[table] && create)
		actions[table] = new ActionTable;
	return actions[table];
}

} // namespace Quillmark
