// The desktop's mouse cursor, pointer position, wheel routing and screen snapshots.

#include "gui/app/UDesktop.h"

#include "base/values/Value.h"
#include "core/ProcessClock.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UValueGuard.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <cmath>

namespace Quillmark {

namespace UDesktopCursorDetail {

constexpr uint32 kWheelGestureTime = 1000;
constexpr double kWheelGestureDistance = 5.0;

// Truncated toward zero; what does not fit (or is no number) is held at the nearest end.
int32 wheelInteger(double value)
{
	if(!(value == value))
		return 0;
	if(value >= 2147483647.0)
		return 2147483647;
	if(value <= -2147483648.0)
		return int32(-2147483647 - 1);
	return int32(value);
}

// The all-ones pointer that callers pass for "no change".
bool isInvalidCursorPointer(const UCursor* cursor)
{
	return reinterpret_cast<uintptr_t>(cursor) == ~uintptr_t(0);
}

// The platform's cursor for a toolkit cursor (one reference), null when it has none.
UI::Platform::IMouseCursor* makePlatformCursor(UCursor* cursor)
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	UI::Platform::IMouseCursorFactory* cursors = factory ? factory->getMouseCursorFactory() : nullptr;
	if(!cursors || !cursor)
		return nullptr;
	if(!cursor->isCustom())
		return cursors->createCursor(cursor->getName().c_str());
	UBitmap* bitmap = cursor->getBitmap();
	if(!bitmap)
		return nullptr;
	const Geometry::IntSize size = bitmap->getSize();
	IPtr<UI::Platform::IMouseCursorCreator> creator = owned(cursors->createCursorCreator(
	    size, {cursor->getHotSpot().x, cursor->getHotSpot().y}));
	if(!creator)
		return nullptr;
	for(int32 index = 0; index < bitmap->getRepresentationCount(); ++index)
	{
		GTK::BitmapRepresentation representation = bitmap->getRepresentation(index);
		creator->addBitmap(representation.bitmap, representation.scale);
	}
	return creator->createCursor();
}

// Walks a view and its descendants (a view before its children), collecting those that are
// visible, open when asked, and contain the point given in the root's coordinates.
void collectViewsAtWalk(UView* view, const Geometry::Point& rootPoint, UView* root, bool openOnly,
                        std::vector<IPtr<UView>>& views)
{
	if(!view || !view->isVisible() || (openOnly && !view->isOpen()))
		return;
	Geometry::Point local = rootPoint;
	if(view != root)
	{
		root->localToWindow(local);
		view->windowToLocal(local);
	}
	if(!view->containsLocalPoint(local))
		return;
	views.emplace_back(view);
	for(int32 index = 0; index < view->getChildCount(); ++index)
		collectViewsAtWalk(view->getChild(index), rootPoint, root, openOnly, views);
}

} // namespace UDesktopCursorDetail

// ---- pointer ----

bool UDesktop::getMousePosition(Point& position) const
{
	if(UWindow* window = getMouseWindow())
	{
		Point where;
		if(window->getMouseLocation(where))
		{
			window->localToScreen(where);
			position = where;
			return true;
		}
	}
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	Geometry::Point where;
	if(!handler || !handler->getMousePosition(where) || !std::isfinite(where.x) || !std::isfinite(where.y))
		return false;
	position = {Binding::truncateToInt32(where.x), Binding::truncateToInt32(where.y)};
	return true;
}

void UDesktop::setMousePosition(const Point& position)
{
	if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
		handler->setMousePosition({double(position.x), double(position.y)});
}

void UDesktop::showMouseCursor(bool show)
{
	if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
		handler->showCursor(show);
}

UWindow* UDesktop::findHostWindow(UWindow* window)
{
	while(window && window->getWindowType() == kOverlayWindow)
	{
		UView* parent = window->getParent();
		window = parent ? parent->getWindow() : nullptr;
	}
	return window;
}

// ---- cursors ----

void UDesktop::showCursorOnPlatform(UCursor* shown)
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler)
		return;
	IPtr<UI::Platform::IMouseCursor> platform = owned(UDesktopCursorDetail::makePlatformCursor(shown));
	handler->setCursor(platform);
}

bool UDesktop::setViewCursor(UCursor* newCursor, UView* owner)
{
	if(UDesktopCursorDetail::isInvalidCursorPointer(newCursor))
		return false;
	const bool hadCursor = cursor != nullptr;
	cursor = newCursor;
	cursorView = newCursor ? owner : nullptr;
	if(!waitCursor)
	{
		if(newCursor)
			showCursorOnPlatform(newCursor);
		else if(hadCursor)
			showCursorOnPlatform(UCursor::getNamedCursor("arrow"));
	}
	return true;
}

bool UDesktop::pushCursor(UCursor* newCursor, UView* owner)
{
	cursorStack.push_back({cursor, cursorView});
	return setViewCursor(newCursor, owner);
}

bool UDesktop::popCursor()
{
	if(cursorStack.empty())
		return false;
	SavedCursor saved = std::move(cursorStack.back());
	cursorStack.pop_back();
	return setViewCursor(saved.cursor, saved.owner);
}

void UDesktop::forgetCursorOwner(UView* view)
{
	if(!view)
		return;
	if(cursorView == view)
	{
		cursorView = nullptr;
		setViewCursor(nullptr, nullptr);
	}
	// Saved owners must not outlive their views either.
	for(SavedCursor& saved : cursorStack)
		if(saved.owner == view)
			saved.owner = nullptr;
	if(wheelTarget == view)
		wheelTarget = nullptr;
}

void UDesktop::showWaitCursor(bool on, UCursor* shown)
{
	if(on == isWaitCursorShown())
		return;
	if(on)
	{
		UCursor* wait = shown ? shown : UCursor::getNamedCursor("wait");
		if(!wait)
			return;
		waitCursor = wait;
		showCursorOnPlatform(wait);
		return;
	}
	waitCursor = nullptr;
	showCursorOnPlatform(cursor ? cursor.get() : UCursor::getNamedCursor("arrow"));
}

void UDesktop::setPlatformCursor(int32 id)
{
	if(UCursor* named = UCursor::getNamedCursorByNumber(id))
		showCursorOnPlatform(named);
}

void UDesktop::applyCursor()
{
	if(waitCursor)
		showCursorOnPlatform(waitCursor);
	else
		showCursorOnPlatform(cursor ? cursor.get() : UCursor::getNamedCursor("arrow"));
}

// ---- wheel ----

void UDesktop::collectViewsAt(UView* root, const Geometry::Point& point, bool openOnly, std::vector<IPtr<UView>>& views)
{
	UDesktopCursorDetail::collectViewsAtWalk(root, point, root, openOnly, views);
}

bool UDesktop::dispatchMouseWheel(UView* view, const UI::MouseEvent& event)
{
	using namespace UDesktopCursorDetail;
	if(!view || !view->isVisible())
		return false;
	// A handler may close the view's window; the search below still walks it.
	IPtr<UView> keep(view);
	// Gestures are measured in the window's coordinates, so that one stays one whichever
	// view of the window reports it.
	Geometry::Point inWindow = event.position;
	view->localToWindow(inWindow);
	if(gEventHandler)
	{
		UWindow* window = view->getWindow();
		if(gEventHandler->onMouseWheel(window ? window : castTo<UWindow>(view), wheelInteger(inWindow.x),
		                               wheelInteger(inWindow.y), wheelInteger(event.deltaX), wheelInteger(event.deltaY)))
			return true;
	}
	// Gestures are timed on the process clock. Every wheel event the toolkit makes carries its
	// stamp from that clock (UI::eventTime), so the stamp serves as the time and the clock is
	// read only for events that come without one. Stamps and readings both keep their low 32
	// bits, compared unsigned below.
	uint32 now = uint32(uint64(event.time));
	if(event.time == 0)
	{
		Time::IProcessClock* clock = Time::getProcessClock();
		now = clock ? uint32(uint64(clock->milliseconds())) : 0;
	}

	// The fast path of a running gesture: the target's own dispatch holds the target for its
	// call, and the target is not used after it.
	if(UView* target = wheelTarget)
	{
		const double dx = inWindow.x - lastWheelPosition.x;
		const double dy = inWindow.y - lastWheelPosition.y;
		// Unsigned: the process clock may wrap between two events. Squared distances compare
		// as the distances do (an unordered one passes neither).
		if(uint32(now - lastWheelTime) <= kWheelGestureTime &&
		   dx * dx + dy * dy <= kWheelGestureDistance * kWheelGestureDistance)
		{
			UI::MouseEvent copy = event;
			copy.position = inWindow;
			copy.consumed = 0;
			UWindow* window = view->getWindow();
			if(window && target->getWindow() != window)
			{
				window->localToScreen(copy.position);
				target->screenToLocal(copy.position);
			}
			else
				target->windowToLocal(copy.position);
			if(target->dispatchMouseWheel(copy))
			{
				lastWheelTime = now;
				lastWheelPosition = inWindow;
				return true;
			}
		}
		wheelTarget = nullptr;
	}

	UWindow* window = view->getWindow();
	UView* root = window ? static_cast<UView*>(window) : view;
	Geometry::Point rootPoint = inWindow;
	if(!window)
		rootPoint = event.position;
	std::vector<IPtr<UView>> views;
	collectViewsAt(root, rootPoint, true, views);
	for(auto it = views.rbegin(); it != views.rend(); ++it)
	{
		UView* candidate = it->get();
		if(!candidate->isVisible())
			continue;
		UI::MouseEvent copy = event;
		copy.consumed = 0;
		copy.position = rootPoint;
		if(window)
			candidate->windowToLocal(copy.position);
		if(candidate->dispatchMouseWheel(copy))
		{
			wheelTarget = candidate;
			lastWheelTime = now;
			lastWheelPosition = inWindow;
			return true;
		}
	}
	return false;
}

bool UDesktop::dispatchMouseWheelAt(const Point& where, UView* view, double deltaX, double deltaY)
{
	if(!view)
		return false;
	UI::MouseEvent event;
	event.time = int64(getSystemMilliseconds());
	event.position = {double(where.x), double(where.y)};
	event.deltaX = deltaX;
	event.deltaY = deltaY;
	UWindow* window = view->getWindow();
	if(window && window != view)
	{
		view->localToWindow(event.position);
		return dispatchMouseWheel(window, event);
	}
	return dispatchMouseWheel(view, event);
}

bool UDesktop::dispatchWheel(UWindow* window, UI::MouseEvent& event, double)
{
	return dispatchMouseWheel(window, event);
}

// ---- the value under the mouse ----

bool UDesktop::askViewsUnderMouse(const std::function<bool(UView*, const Point&)>& ask)
{
	IPtr<UWindow> window = getMouseWindow();
	Point where;
	if(!window || !window->getMouseLocation(where))
		return false;
	std::vector<IPtr<UView>> views;
	collectViewsAt(window, {double(where.x), double(where.y)}, true, views);
	for(auto it = views.rbegin(); it != views.rend(); ++it)
	{
		UView* view = it->get();
		Point local = where;
		if(view != window.get())
			view->windowToLocal(local);
		if(ask(view, local))
			return true;
	}
	return false;
}

bool UDesktop::findValueUnderMouse(Binding::Value*& value, String& name, bool hitTest)
{
	return askViewsUnderMouse([&](UView* view, const Point& local) {
		Binding::Value* found = nullptr;
		String foundName;
		if(!view->getPlugValue(local, hitTest, &found, foundName))
			return false;
		value = found;
		name = foundName;
		return true;
	});
}

bool UDesktop::findViewAtMouse(UView*& view, Point& where, const UView* asking)
{
	UWindow* window = getMouseWindow();
	return askViewsUnderMouse([&](UView* candidate, const Point& local) {
		if(candidate == window || !candidate->isTypeOf("UControl", true))
			return false;
		if(asking && (candidate == asking || UView::isDescendant(asking, candidate)))
			return false;
		view = candidate;
		where = local;
		return true;
	});
}

Binding::Value* UDesktop::getValueUnderMouse()
{
	Binding::Value* value = nullptr;
	String name;
	if(!findValueUnderMouse(value, name, true) || !value)
		return nullptr;
	return new UValueGuard(value);
}

int32 UDesktop::getValueUnderMouseWithName(Binding::Value** value, String* name)
{
	const bool hitTest = !(value && reinterpret_cast<uintptr_t>(*value) == 1);
	Binding::Value* found = nullptr;
	String foundName;
	if(!findValueUnderMouse(found, foundName, hitTest))
		return 1;
	if(value)
		*value = found ? new UValueGuard(found) : nullptr;
	if(name)
		*name = foundName;
	return 0;
}

// ---- snapshots ----

UBitmap* UDesktop::takeSnapshot(const Rect& rect)
{
	UI::Platform::IFactory* factory = UI::Platform::getFactory();
	UI::Platform::IMonitorInfo* monitors = factory ? factory->getMonitorInfo() : nullptr;
	if(!monitors || rect.isEmpty())
		return nullptr;
	const Geometry::Rect area{{double(rect.left), double(rect.top)}, {double(rect.getWidth()), double(rect.getHeight())}};
	IPtr<FUnknown> captured = owned(monitors->captureScreenRect(nullptr, area));
	if(!captured)
		return nullptr;
	void* asked = nullptr;
	if(captured->queryInterface(Graphics::IPlatformBitmap::iid, &asked) != ResultOk || !asked)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(static_cast<Graphics::IPlatformBitmap*>(asked));
	return new UBitmap(bitmap, 1.0);
}

} // namespace Quillmark
