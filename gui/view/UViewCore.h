#pragma once
// The core record of a classic view: the UI layer's view core with the few fields that only
// classic views need (window registration, action tables, focus, integer rectangle caches, the
// mouse event in dispatch, draw mode and draw data, drawable).

#include "base/Rect.h"
#include "graphics/gtk/Rounding.h"
#include "gui/window/GuardedPtr.h"
#include "ui/context/UIEvents.h"
#include "ui/context/View.h"

#include <string>
#include <vector>

namespace Quillmark {

class UView;
class UWindow;

namespace UI {
class IAction;
class IDrawable;
class IFocusable;
class IFocusNavigationProvider;
class IFocusTraversalPolicy;
struct ViewDrawData;
} // namespace UI

// Rectangle conversions between the core's doubles and the classic integers: edges truncated
// toward zero, saturating at the int32 range.
inline int32 truncateToInt32(double value)
{
	return GTK::saturatingInt32(value);
}
// left = trunc x, top = trunc y, right = trunc x + trunc width, bottom = trunc y + trunc height.
Rect truncatedRect(const Geometry::Rect& rect);
Geometry::Rect toPreciseRect(const Rect& rect);
// Outward with a tolerance of 1e-13: floor(v + 1e-13) for left and top, ceil(v - 1e-13) for right
// and bottom.
Rect roundedOutRect(const Geometry::Rect& rect);

class UViewCore : public UI::View
{
public:
	enum DrawMode : uint32
	{
		kAlreadyDispatched = 0x1, // the classic handler sent this mouse event to the children
		kParentDrawn = 0x2
	};

	// Core flags that classic views read.
	enum ClassicFlags : uint32
	{
		kWizardMark = 0x04,
		kFullRepaint = 0x10,
		kClientNeedsUpdate = 0x20
	};

	struct ActionEntry
	{
		std::string name;
		UI::IAction* action; // one reference
	};
	using ActionTable = std::vector<ActionEntry>;

	explicit UViewCore(UView* owner);
	// For a copied view: the geometry of the other core (its rectangles and caches), nothing else.
	UViewCore(const UViewCore& other, UView* owner);
	UViewCore(const UViewCore&) = delete;
	UViewCore& operator=(const UViewCore&) = delete;
	~UViewCore();

	// Stores the rectangle and, when it differs from the doubles, sets the core's frame.
	void setFrameRect(const Rect& rect, bool recomputeClient);
	void setFrameRect(const Geometry::Rect& rect, bool recomputeClient);
	void setClientRect(const Rect& rect, bool refreshFrameCache);
	void setClientRect(const Geometry::Rect& rect, bool refreshFrameCache);
	// The client rectangle from frame and insets; the update bit cleared, the cache refreshed.
	void clientRectUpdated();
	void refreshCaches();

	ActionTable* getActions(int32 table, bool create);

	UWindow* window = nullptr;
	ActionTable* actions[2] = {nullptr, nullptr};
	UI::IFocusTraversalPolicy* traversalPolicy = nullptr;
	UI::IFocusNavigationProvider* navigationProvider = nullptr; // one reference
	UI::IFocusable* focusable = nullptr;
	Rect clientCache;
	Rect frameCache;
	UI::MouseEvent storedEvent;
	bool eventPending = false;
	// The view's mouse listeners heard the press or release that its classic handler is given
	// next (listenersHeard) or works on now (storedEventHeard): it is not offered to them again.
	bool listenersHeard = false;
	bool storedEventHeard = false;
	// The child that took the last press and asked to keep the pointer (the event's keepTracking):
	// it hears the moves and the release wherever the pointer goes, until the release.
	GuardedPtr<UView> trackingChild;
	uint32 drawMode = kParentDrawn;
	const UI::ViewDrawData* drawData = nullptr;
	UI::IDrawable* drawable = nullptr;
};

} // namespace Quillmark
