#include "gui/app/UDesktop.h"

#include "gui/app/IEditControlListener.h"

#include "base/FMessage.h"
#include "base/Timer.h"
#include "gui/view/ViewFilters.h"
#include "ui/context/Focusable.h"

#include <algorithm>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UDesktop, UWindow)

namespace UDesktopDetail {

UDesktop*& instance()
{
	static UDesktop* desktop = nullptr;
	return desktop;
}

void setFocusPath(UView* view, bool on)
{
	for(; view; view = view->getParent())
		view->setFocusPath(on);
}

std::vector<IEditControlListener*>& editControlListeners()
{
	static std::vector<IEditControlListener*> listeners;
	return listeners;
}

// A listener may go away while it hears of the change, so the list is walked as it was.
template <class Call>
void tellEditControlListeners(UView* view, Call call)
{
	std::vector<IEditControlListener*> listeners = editControlListeners();
	for(IEditControlListener* listener : listeners)
	{
		auto& live = editControlListeners();
		if(std::find(live.begin(), live.end(), listener) != live.end())
			call(*listener, view->getCore());
	}
}

} // namespace UDesktopDetail

IEditControlListener::IEditControlListener()
{
	UDesktopDetail::editControlListeners().push_back(this);
}

IEditControlListener::~IEditControlListener()
{
	auto& listeners = UDesktopDetail::editControlListeners();
	listeners.erase(std::remove(listeners.begin(), listeners.end(), this), listeners.end());
}

UDesktop::UDesktop()
{
	UDesktopDetail::instance() = this;
}

UDesktop::~UDesktop()
{
	if(UDesktopDetail::instance() == this)
		UDesktopDetail::instance() = nullptr;
}

UDesktop* UDesktop::getInstance()
{
	return UDesktopDetail::instance();
}

UWindow* UDesktop::getFocusWindow() const
{
	return focusView ? focusView->getWindow() : nullptr;
}

void UDesktop::setDesktopFocusView(UView* view)
{
	if(changingFocus || view == focusView || (view && !view->getFocusable()))
		return;
	changingFocus = true;
	// The views may go away while they hear of the change.
	IPtr<UView> old(focusView);
	IPtr<UView> next(view);
	focusView = view;
	if(old)
	{
		UDesktopDetail::setFocusPath(old, false);
		if(UI::IFocusable* focusable = old->getFocusable())
			focusable->focusLost();
		old->notifyFocusChanged(false);
	}
	if(next)
	{
		if(UWindow* window = next->getWindow())
			window->setFocusView(next);
		UDesktopDetail::setFocusPath(next, true);
		if(UI::IFocusable* focusable = next->getFocusable())
			focusable->focusGained();
		next->notifyFocusChanged(true);
	}
	changingFocus = false;
}

void UDesktop::chaseFocus(UWindow* window)
{
	if(window && window->getFocusView())
		setDesktopFocusView(window->getFocusView());
}

void UDesktop::chaseFocusFromView(UView* view)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	if(!window)
		return;
	window->setFocusView(view);
	chaseFocus(window);
}

void UDesktop::releaseFocus()
{
	setDesktopFocusView(nullptr);
}

void UDesktop::setEditControl(UView* view)
{
	if(editControl)
		UDesktopDetail::tellEditControlListeners(
		    editControl, [](IEditControlListener& listener, UViewCore* core) { listener.editingEnded(core); });
	editControl = view;
	if(view)
		UDesktopDetail::tellEditControlListeners(
		    view, [](IEditControlListener& listener, UViewCore* core) { listener.editingStarted(core); });
}

void UDesktop::endEditing(UWindow* window)
{
	if(!editControl || (window && editControl->getWindow() != window))
		return;
	if(focusView == editControl)
	{
		if(UWindow* owner = window ? window : editControl->getWindow())
			owner->setFocusView(nullptr);
		if(focusView)
			setDesktopFocusView(nullptr);
	}
	// Losing the focus may have taken the edit control away; then there is nothing to end.
	if(!editControl)
		return;
	UDesktopDetail::tellEditControlListeners(
	    editControl, [](IEditControlListener& listener, UViewCore* core) { listener.editingEnded(core); });
	editControl = nullptr;
}

UWindow* UDesktop::getMainWindow() const
{
	return mainWindowGuard && mainWindowGuard->isAlive() ? mainWindow : nullptr;
}

void UDesktop::setMainWindow(UWindow* window)
{
	mainWindow = window;
	mainWindowGuard = window ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
	                               Core::WeakAddressRef::add(window->Core::WeakGuard::address()))
	                         : Core::ReferencePtr<Core::WeakAddressRef>();
}

void UDesktop::setMouseWindow(UWindow* window)
{
	if(window == this)
		window = nullptr;
	if(window != getMouseWindow())
		mouseWindow = window;
}

void UDesktop::setMouseView(UView* view)
{
	IPtr<UView> old(getMouseView());
	if(view == old.get())
		return;
	IPtr<UView> next(view);
	mouseView = view;
	// Either view may change the hover state while it hears of the change; the newest wins.
	if(old)
	{
		old->setMouseInside(false);
		UI::MouseEvent exited;
		exited.time = int64(getSystemMilliseconds());
		Point where;
		if(old->getMouseLocation(where))
			exited.position = {double(where.x), double(where.y)};
		old->dispatchMouseExited(exited);
	}
	if(next && getMouseView() == next.get())
	{
		next->setMouseInside(true);
		UI::MouseEvent entered;
		entered.time = int64(getSystemMilliseconds());
		Point where;
		if(next->getMouseLocation(where))
			entered.position = {double(where.x), double(where.y)};
		next->dispatchMouseEntered(entered);
	}
}

int32 UDesktop::notifyFocusHandler(const char8* name)
{
	if(!focusHandler || !name)
		return 0;
	IPtr<CmObject> keep(focusHandler);
	IPtr<FMessage> message = owned(new FMessage(name));
	return focusHandler->notify(message);
}

bool UDesktop::moveFocus(bool forward, bool grouped)
{
	ViewFilters::IsFocusable focusable;
	auto filter = [&focusable](const UView* view) { return focusable.test(view); };
	auto firstIn = [&filter](UView* root) -> UView* {
		if(!root)
			return nullptr;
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
	};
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

void UDesktop::forgetView(UView* view)
{
	// Without notification: the view may be on its way out.
	if(mouseView.address() == view)
		mouseView = nullptr;
	if(mouseWindow.address() == view)
		mouseWindow = nullptr;
	if(editControl == view)
		editControl = nullptr;
	if(focusView == view)
		focusView = nullptr;
	if(activeWindow == view)
		activeWindow = nullptr;
	if(mainWindow == view)
		setMainWindow(nullptr);
	if(cursorView == view)
		cursorView = nullptr;
	registerMouseInfo(view, false);
	registerIdleView(view, false);
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), view), windowOrder.end());
}

void UDesktop::moveWindowToFront(UWindow* window)
{
	if(!window || window == this)
		return;
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	windowOrder.insert(windowOrder.begin(), window);
}

void UDesktop::forgetWindow(UWindow* window)
{
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	modalStack.erase(std::remove(modalStack.begin(), modalStack.end(), window), modalStack.end());
	if(activeWindow == window)
		activeWindow = nullptr;
	if(modalBlockedWindow == window)
		modalBlockedWindow = nullptr;
}

void UDesktop::windowAdded(UWindow* window)
{
	if(!window || window == this)
		return;
	if(window->getWindowType() != kChildWindow && !window->hasStyle(UWindow::kStyleNoActivate))
		endEditing(nullptr);
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	windowOrder.insert(windowOrder.begin(), window);
}

bool UDesktop::windowRemoved(UWindow* window)
{
	if(!window)
		return true;
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	if(modalBlockedWindow == window)
		modalBlockedWindow = nullptr;
	// Views of the window that goes lose the focus and the editing without being told: the
	// window may be half destroyed already.
	if(focusView && (focusView == window || isDescendant(focusView, window)))
		focusView = nullptr;
	if(editControl && (editControl == window || isDescendant(editControl, window)))
		editControl = nullptr;
	if(activeWindow == window)
	{
		activeWindow = nullptr;
		for(UWindow* candidate : windowOrder)
			if(candidate->hasWindowFlag(UWindow::kCanBecomeKey) && !candidate->hasWindowFlag(UWindow::kClosing))
			{
				activeWindow = candidate;
				if(candidate->hasWindowFlag(UWindow::kCanBecomeMain))
					setMainWindow(candidate);
				chaseFocus(candidate);
				break;
			}
	}
	if(getMainWindow() == window || mainWindow == window)
	{
		setMainWindow(nullptr);
		for(UWindow* candidate : windowOrder)
		{
			int32 type = candidate->getWindowType();
			if((type == kDocumentWindow || type == kModalWindow || type == kFullScreenWindow) &&
			   !candidate->hasWindowFlag(UWindow::kClosing))
			{
				setMainWindow(candidate);
				break;
			}
		}
	}
	return true;
}

bool UDesktop::containsWindow(const UWindow* window) const
{
	return std::find(windowOrder.begin(), windowOrder.end(), window) != windowOrder.end();
}

void UDesktop::moveToBack(UWindow* window)
{
	auto it = std::find(windowOrder.begin(), windowOrder.end(), window);
	if(it == windowOrder.end() || it + 1 == windowOrder.end())
		return;
	windowOrder.erase(it);
	windowOrder.push_back(window);
}

UWindow* UDesktop::findWindowByType(int32 type) const
{
	for(UWindow* window : windowOrder)
		if(window->getWindowType() == type)
			return window;
	return nullptr;
}

bool UDesktop::isFirstWindowOfType(const UWindow* window) const
{
	return window && findWindowByType(window->getWindowType()) == window;
}

void UDesktop::updateModalMode(bool begin, UWindow* window)
{
	if(window)
	{
		auto it = std::find(modalStack.begin(), modalStack.end(), window);
		if(begin == (it != modalStack.end()))
			return;
		if(begin)
			modalStack.push_back(window);
		else
			modalStack.erase(it);
	}
	modalCount = std::max(0, modalCount + (begin ? 1 : -1));
}

void UDesktop::activationChanged(UWindow* window, bool active)
{
	if(!window)
		return;
	if(active)
	{
		activeWindow = window;
		chaseFocus(window);
	}
	else if(activeWindow == window)
		activeWindow = nullptr;
}

bool UDesktop::dispatchWheel(UWindow* window, UI::MouseEvent& event, double)
{
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	Geometry::Point where = event.position;
	IPtr<UView> view(window->findLastViewAt(where, true));
	if(!view)
		view = window;
	while(view)
	{
		Geometry::Point local = where;
		view->windowToLocal(local);
		event.position = local;
		event.consumed = 0;
		if(view->dispatchMouseWheel(event))
			return true;
		if(view.get() == window)
			break;
		view = view->getParent();
	}
	return false;
}

void UDesktop::setViewCursor(UCursor* newCursor, UView* view)
{
	cursor = newCursor;
	cursorView = view;
}

void UDesktop::registerMouseInfo(UView* view, bool add)
{
	auto it = std::find(mouseInfoViews.begin(), mouseInfoViews.end(), view);
	if(add && it == mouseInfoViews.end())
		mouseInfoViews.push_back(view);
	else if(!add && it != mouseInfoViews.end())
		mouseInfoViews.erase(it);
}

bool UDesktop::isMouseInfoView(const UView* view) const
{
	return std::find(mouseInfoViews.begin(), mouseInfoViews.end(), view) != mouseInfoViews.end();
}

void UDesktop::registerIdleView(UView* view, bool add)
{
	auto it = std::find(idleViews.begin(), idleViews.end(), view);
	if(add && it == idleViews.end())
		idleViews.push_back(view);
	else if(!add && it != idleViews.end())
		idleViews.erase(it);
}

bool UDesktop::isIdleView(const UView* view) const
{
	return std::find(idleViews.begin(), idleViews.end(), view) != idleViews.end();
}

void UDesktop::idle()
{
	std::vector<UView*> turn = idleViews;
	for(UView* view : turn)
	{
		if(!isIdleView(view))
			continue;
		IPtr<UView> keep(view);
		view->onIdle();
	}
}

} // namespace Quillmark
