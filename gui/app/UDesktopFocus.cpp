// The desktop's keyboard focus: focus changes and who hears of them, chasing the focus into
// windows, keyboard navigation, giving the focus back after a temporary editor, and the edit
// control with its listeners.

#include "gui/app/UDesktop.h"

#include "base/FMessage.h"
#include "gui/app/IEditControlListener.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UController.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/ViewFilters.h"
#include "ui/context/Focusable.h"

#include <algorithm>

namespace Quillmark {

namespace UDesktopFocusDetail {

// The desktop's window flags of focus changes.
constexpr uint32 kFocusChaseBlock = 0x20000;
constexpr uint32 kNavigatingFlag = 0x80000;
constexpr uint32 kActivatingFlag = 0x100000;

// Focus reasons handed to the focusables.
constexpr int32 kReasonOther = 0;
constexpr int32 kReasonMouse = 1;
constexpr int32 kReasonKeyboard = 2;
constexpr int32 kReasonActivation = 4;

class FlagScope
{
public:
	FlagScope(UWindow& window, uint32 flag) : window(window), flag(flag), before(window.hasWindowFlag(flag))
	{
		window.setWindowFlag(flag, true);
	}
	~FlagScope() { window.setWindowFlag(flag, before); }
	FlagScope(const FlagScope&) = delete;
	FlagScope& operator=(const FlagScope&) = delete;

private:
	UWindow& window;
	uint32 flag;
	bool before;
};

// A focus change runs once at a time in the process.
bool& focusChangeRunning()
{
	static bool running = false;
	return running;
}

std::vector<IEditControlListener*>& editControlListeners()
{
	static std::vector<IEditControlListener*> listeners;
	return listeners;
}

// Listeners may come and go while they hear of the change: the list is walked as it was, and
// one destroyed meanwhile is skipped.
template <class Call>
void tellEditControlListeners(UView* view, Call call)
{
	if(!view)
		return;
	const std::vector<IEditControlListener*> listeners = editControlListeners();
	for(IEditControlListener* listener : listeners)
	{
		const auto& live = editControlListeners();
		if(std::find(live.begin(), live.end(), listener) != live.end())
			call(*listener, view->getCore());
	}
}

// The codes a key stands for in focus navigation: the built-in key table.
std::vector<uint32> navigationCodes(const UKeyCode& key)
{
	const UI::NavigationCodes codes = UI::focusNavigationDirections(key, true);
	return std::vector<uint32>(codes.begin(), codes.end());
}

// Views of windows that are not realised on the platform (off-screen and render windows) hear
// of focus changes as well.
bool liesInWindow(UView* view)
{
	return view && view->getWindow();
}

void setFocusPathUpTo(UView* view, UView* ancestor, bool on)
{
	for(; view && view != ancestor; view = view->getParent())
		view->setFocusPath(on);
}

void sendFocusMessage(UView* view, const char8* name)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setObject("View", view, 2);
	window->notify(message);
}

// The views keyboard navigation stops at. A disabled control is passed by: a native button
// keeps its focus flag while greyed out, and only its enabled state says it takes no input.
class NavigationFilter
{
public:
	explicit NavigationFilter(uint32 excludeMask) { focusable.mask = excludeMask; }
	bool operator()(const UView* view) const { return focusable.test(view) && view->isEnabled(); }

private:
	ViewFilters::IsFocusable focusable;
};

bool isZoneView(const UView* view)
{
	return view && view->isZoneMember() && view->isOpen() && view->isTypeOf("ZoneViewBase");
}

} // namespace UDesktopFocusDetail

IEditControlListener::IEditControlListener()
{
	UDesktopFocusDetail::editControlListeners().push_back(this);
}

IEditControlListener::~IEditControlListener()
{
	auto& listeners = UDesktopFocusDetail::editControlListeners();
	listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

void UDesktop::setDesktopFocusView(UView* view)
{
	using namespace UDesktopFocusDetail;
	bool& running = focusChangeRunning();
	if(running || changingFocus || view == focusView || (view && !view->getFocusable()))
		return;
	running = changingFocus = true;
	// The old view is held; the new one is only watched, so that one that goes away while the
	// old one hears of the change leaves no focus.
	IPtr<UView> old(focusView);
	previousFocusGuard = old.get();
	nextFocusGuard = view;

	UView* ancestor = nullptr;
	if(old)
		for(UView* candidate = view; candidate; candidate = candidate->getParent())
			if(candidate == old.get() || isDescendant(old, candidate))
			{
				ancestor = candidate;
				break;
			}

	int32 reason = kReasonOther;
	if(hasWindowFlag(kNavigatingFlag))
		reason = kReasonKeyboard;
	else if(hasWindowFlag(kActivatingFlag))
		reason = kReasonActivation;
	else if(UController::instance().getMouseDownButtons() != 0)
		reason = kReasonMouse;

	if(old && liesInWindow(old))
	{
		if(UController::instance().isActive())
			returnFocusView = old.get();
		// The old view may have left its window while the return view was recorded.
		if(liesInWindow(old))
		{
			setFocusPathUpTo(old, ancestor, false);
			if(UI::IFocusable* focusable = old->getFocusable())
			{
				focusable->focusLost();
				focusable->focusLeft(reason);
			}
			old->notifyFocusChanged(false);
		}
		sendFocusMessage(old, "OnViewLooseFocus");
	}
	else if(old)
		setFocusPathUpTo(old, ancestor, false);

	// A new view that went away meanwhile leaves no focus.
	focusView = nextFocusGuard.get();
	if(IPtr<UView> next = focusView)
	{
		if(UWindow* window = next->getWindow(); window && window != this)
			window->setFocusView(next);
		setFocusPathUpTo(next, ancestor, true);
		if(UI::IFocusable* focusable = next->getFocusable())
		{
			focusable->focusGained();
			focusable->focusEntered(reason);
		}
		next->notifyFocusChanged(true);
		sendFocusMessage(next, "OnViewTakeFocus");
	}
	previousFocusGuard = nullptr;
	nextFocusGuard = nullptr;
	running = changingFocus = false;
}

void UDesktop::chaseFocus(UWindow* window)
{
	using namespace UDesktopFocusDetail;
	if(!window || hasWindowFlag(kFocusChaseBlock) || window->hasStyle(UWindow::kStyleNoActivate))
		return;
	IPtr<UWindow> keep(window);
	if(UView* own = window->getFocusView())
	{
		setDesktopFocusView(own);
		return;
	}
	const std::string& className = window->getFocusViewClassName();
	if(className.empty())
		return;
	const Point anchor = window->getFocusAnchor();
	ViewFilters::IsFocusable focusable;
	UView* found = window->findDeepestFirstViewIf([&](const UView* view) {
		if(!focusable.test(view) || !view->isTypeOf(className.c_str()))
			return false;
		Point local = anchor;
		view->windowToLocal(local);
		return view->getClientBounds().pointInside(local);
	});
	if(!found)
		return;
	setDesktopFocusView(found);
	if(focusView == found)
		window->setFocusView(found);
}

void UDesktop::chaseFocusFromView(UView* view)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	// An insensitive view takes no focus, by a click or any other way: the keys it would get
	// there would act on it.
	if(!window || !view->getFocusable() || !view->isEnabled())
		return;
	window->setFocusView(view);
	chaseFocus(window);
}

void UDesktop::releaseFocus()
{
	if(!focusView)
		return;
	setDesktopFocusView(nullptr);
	returnFocusView = nullptr;
}

bool UDesktop::navigateFocus(UView* view)
{
	using namespace UDesktopFocusDetail;
	if(!view)
		return false;
	if(view == focusView)
		return true;
	IPtr<UView> keep(view);
	view->makeRectVisible(view->getClientBounds(), 0);
	FlagScope navigating(*this, kNavigatingFlag);
	chaseFocusFromView(view);
	return true;
}

void UDesktop::focusZoneView()
{
	using namespace UDesktopFocusDetail;
	UView* back = returnFocusView.get();
	if(back && focusView && focusView != back && !isDescendant(focusView, back))
	{
		UView* zone = focusView;
		while(zone && !isZoneView(zone))
			zone = zone->getParent();
		returnFocusView = zone;
		back = zone;
	}
	if(back)
	{
		if(back->getWindow() && back->getFocusable())
			chaseFocusFromView(back);
		return;
	}
	if(UWindow* window = focusView ? focusView->getWindow() : nullptr)
		window->setFocusView(nullptr);
	setDesktopFocusView(nullptr);
}

bool UDesktop::handleFocusKey(const UKeyCode& key)
{
	using namespace UDesktopFocusDetail;
	IPtr<UView> focus(focusView);
	std::vector<uint32> codes = navigationCodes(key);
	if(focus)
	{
		UView* owner = focus.get();
		if(focus.get() == editControl && focus->getParent() && focus->getParent()->getFocusable())
			owner = focus->getParent();
		UI::IFocusable* focusable = owner->getFocusable();
		// Return may be the window's (a dialog's default button) rather than the focus's.
		UWindow* window = owner->getWindow();
		const bool returnKey =
		    (key.virtualKey == UKeyCode::kReturn || key.virtualKey == UKeyCode::kEnter) && key.modifiers == 0;
		const bool leftToWindow = returnKey && window && window->takesReturnFrom(owner);
		// A view that went insensitive while it had the focus acts on no key.
		if(focusable && owner->isEnabled() && !leftToWindow)
		{
			const Structures::UInt32List handled = focusable->getFocusActions();
			if(!handled.empty())
				for(uint32 code : codes)
					if(std::find(handled.begin(), handled.end(), code) != handled.end() &&
					   focusable->handleFocusAction(code) == ResultOk)
						return true;
		}
	}
	UWindow* window = focus ? focus->getWindow() : getActiveWindow();
	if(!window || !window->hasStyle(UWindow::kStyleFocusNavigation))
		return false;
	for(uint32 code : codes)
		if(code == 1 || code == 2)
			return moveFocus(code == 1, false);
	return false;
}

bool UDesktop::applicationActivated(bool active)
{
	if(!active)
	{
		if(editControl)
			endEditing(nullptr);
		else if(focusView)
			releaseFocus();
	}
	if(gEventHandler)
		gEventHandler->onApplicationActivate(active);
	if(UWindow* main = getMainWindow())
	{
		IPtr<UWindow> keep(main);
		if(active)
			main->becameMainWindow();
		else
			main->resignedMainWindow();
	}
	return true;
}

void UDesktop::setEditControl(UView* view)
{
	using namespace UDesktopFocusDetail;
	if(editControl)
		tellEditControlListeners(editControl, [](IEditControlListener& listener, UViewCore* core) { listener.editingEnded(core); });
	editControl = view;
	if(view)
		tellEditControlListeners(view, [](IEditControlListener& listener, UViewCore* core) { listener.editingStarted(core); });
}

void UDesktop::endEditing(UWindow* window)
{
	using namespace UDesktopFocusDetail;
	if(!editControl || (window && editControl->getWindow() != window))
		return;
	IPtr<UView> editing(editControl);
	if(focusView == editControl)
	{
		if(UWindow* owner = window ? window : editControl->getWindow())
			owner->setFocusView(nullptr);
		if(focusView)
		{
			setDesktopFocusView(nullptr);
			returnFocusView = nullptr;
		}
	}
	// Losing the focus may have taken the edit control away; then there is nothing to end.
	if(!editControl)
		return;
	tellEditControlListeners(editControl, [](IEditControlListener& listener, UViewCore* core) { listener.editingEnded(core); });
	editControl = nullptr;
}

void UDesktop::forgetFocusView(UView* view)
{
	if(!view)
		return;
	if(focusView == view)
		focusView = nullptr;
	if(returnFocusView.address() == view)
		returnFocusView = nullptr;
	if(nextFocusGuard.address() == view)
		nextFocusGuard = nullptr;
	if(editControl == view)
		editControl = nullptr;
}

UView* UDesktop::firstFocusableIn(UView* root, uint32 excludeMask)
{
	if(!root)
		return nullptr;
	const UDesktopFocusDetail::NavigationFilter filter(excludeMask);
	// Pre-order first, then the deepest first.
	UView* found = nullptr;
	std::vector<UView*> stack;
	for(int32 index = root->getChildCount() - 1; index >= 0; index--)
		stack.push_back(root->getChild(index));
	while(!stack.empty() && !found)
	{
		UView* view = stack.back();
		stack.pop_back();
		if(!view)
			continue;
		if(filter(view))
			found = view;
		else
			for(int32 index = view->getChildCount() - 1; index >= 0; index--)
				stack.push_back(view->getChild(index));
	}
	return found ? found : root->findDeepestFirstViewIf(filter);
}

bool UDesktop::moveFocus(bool forward, bool grouped, uint32 excludeMask)
{
	// Set for the duration, so that the focusables hear the keyboard as the reason.
	UDesktopFocusDetail::FlagScope navigating(*this, UDesktopFocusDetail::kNavigatingFlag);
	const UDesktopFocusDetail::NavigationFilter filter(excludeMask);
	auto firstIn = [excludeMask](UView* root) { return firstFocusableIn(root, excludeMask); };
	auto nextWithin = [&filter, forward](UView* parent, UView* after) -> UView* {
		bool found = false;
		return forward ? UView::findDeepestNextViewIf(parent, filter, after, found)
		               : UView::findDeepestPrevViewIf(parent, filter, after, found);
	};

	IPtr<UView> focus(focusView);
	UView* candidate = nullptr;
	if(!focus)
	{
		if(grouped)
			return false;
		UWindow* window = activeWindow ? activeWindow : getMainWindow();
		candidate = firstIn(window);
	}
	else
	{
		UWindow* window = focus->getWindow();
		if(!window || window == this)
			return false;
		if(grouped && !focus->isTypeOf("UControl") && !focus->isTypeOf("UMatrixClient") &&
		   !focus->isTypeOf("UModalDialog") && !focus->isTypeOf("UStandardDialog"))
			return false;
		UView* parent = focus.get() == window ? nullptr : focus->getParent();
		if(forward && focus->hasChildren() && focus.get() != editControl)
			candidate = focus->findDeepestFirstViewIf(filter);
		if(!candidate && parent)
		{
			candidate = nextWithin(parent, focus);
			if(!candidate && grouped)
				candidate = forward ? firstIn(parent) : (filter(parent) ? parent : parent->findDeepestLastViewIf(filter));
			// Climbing: the next (previous) view after each ancestor in turn.
			for(UView* child = parent; !candidate && !grouped && child != window && child->getParent();
			    child = child->getParent())
			{
				if(!forward && filter(child))
					candidate = child;
				else
					candidate = nextWithin(child->getParent(), child);
			}
		}
		if(!candidate && !grouped)
			candidate = forward ? firstIn(window) : window->findDeepestLastViewIf(filter);
	}
	if(!candidate || candidate == focus.get())
		return false;
	UWindow* window = candidate->getWindow();
	if(!window || !candidate->getFocusable())
		return true;
	window->setFocusView(candidate);
	chaseFocus(window);
	return true;
}

} // namespace Quillmark
