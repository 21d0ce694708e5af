#include "gui/app/UDesktop.h"

#include "gui/app/UWindowFilters.h"

#include "base/FMessage.h"
#include "gui/skin/IController.h"
#include "ui/platform/IWindow.h"

#include <algorithm>

namespace Quillmark {

namespace UDesktopWindowsDetail {

// Sent by the desktop after it activated a window.
constexpr int32 kWindowActivatedMessage = 10002;

// The window types that may become main when the main window goes: document, dialog and
// full-screen windows.
bool mayFollowAsMain(const UWindow* window)
{
	int32 type = window->getWindowType();
	return type == UWindow::kDocumentWindow || type == UWindow::kModalWindow || type == UWindow::kFullScreenWindow;
}

bool containsHeld(const std::vector<IPtr<UWindow>>& list, const UWindow* window)
{
	return std::any_of(list.begin(), list.end(), [window](const IPtr<UWindow>& held) { return held.get() == window; });
}

} // namespace UDesktopWindowsDetail

using namespace UDesktopWindowsDetail;

// ---- listeners ----

void UDesktop::addWindowListener(IDesktopWindowListener* listener)
{
	if(!listener || hasWindowFlag(kClosing))
		return;
	if(std::find(windowListeners.begin(), windowListeners.end(), listener) == windowListeners.end())
		windowListeners.push_back(listener);
}

void UDesktop::removeWindowListener(IDesktopWindowListener* listener)
{
	windowListeners.erase(std::remove(windowListeners.begin(), windowListeners.end(), listener), windowListeners.end());
}

void UDesktop::tellWindowListeners(const std::function<void(IDesktopWindowListener&)>& call)
{
	// A listener may add or remove listeners, or notify again, while it is told.
	std::vector<IDesktopWindowListener*> pass = windowListeners;
	for(IDesktopWindowListener* listener : pass)
		if(std::find(windowListeners.begin(), windowListeners.end(), listener) != windowListeners.end())
			call(*listener);
}

void UDesktop::childWindowAdded(UWindow* owner, UWindow* child)
{
	tellWindowListeners([owner, child](IDesktopWindowListener& listener) { listener.childWindowAdded(owner, child); });
}

void UDesktop::childWindowRemoved(UWindow* owner, UWindow* child)
{
	tellWindowListeners([owner, child](IDesktopWindowListener& listener) { listener.childWindowRemoved(owner, child); });
}

void UDesktop::windowTitleChanged(UWindow* window)
{
	updateWindowsMenuTitle(window);
	tellWindowListeners([window](IDesktopWindowListener& listener) { listener.windowTitleChanged(window); });
}

void UDesktop::focusViewChanged()
{
	tellWindowListeners([](IDesktopWindowListener& listener) { listener.focusViewChanged(); });
}

// ---- the list ----

void UDesktop::windowAdded(UWindow* window)
{
	if(!window || window == this)
		return;
	IPtr<UWindow> keep(window);
	if(window->getWindowType() != kChildWindow && !window->hasStyle(UWindow::kStyleNoActivate))
		endEditing(nullptr);
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	windowOrder.insert(windowOrder.begin(), window);
	tellWindowListeners([window](IDesktopWindowListener& listener) { listener.windowAdded(window); });
}

void UDesktop::activateOnRemoval(UWindow* window)
{
	IPtr<UWindow> keep(window);
	const bool wasActivating = hasWindowFlag(kActivating);
	setWindowFlag(kActivating, true);
	if(!isFocusChaseBlocked())
		chaseFocus(window);
	setActiveWindow(window);
	if(window->hasWindowFlag(kCanBecomeMain))
		setMainWindow(window);
	changed(kWindowActivatedMessage);
	setWindowFlag(kActivating, wasActivating);
}

bool UDesktop::windowRemoved(UWindow* window)
{
	if(!window || window == this)
		return true;
	// A window destroyed while listed may be neither held nor told any more: it loses its roles
	// silently.
	const bool destroyed = window->getRefCount() <= 0;
	IPtr<UWindow> keep(destroyed ? nullptr : window);
	const bool wasActive = activeWindow == window;
	const bool wasMain = mainWindow == window;
	if(destroyed)
	{
		if(activeWindow == window)
			activeWindow = nullptr;
		if(mainWindow == window)
			storeMainWindow(nullptr);
	}
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	// The modal stack holds no references: a window that leaves the desktop leaves it too.
	updateModalMode(false, window);
	if(modalBlockedWindow == window)
		modalBlockedWindow = nullptr;
	if(mouseWindow.address() == window)
		mouseWindow = nullptr;
	const bool closingAll = hasWindowFlag(kClosing);
	if(!closingAll)
		tellWindowListeners([window](IDesktopWindowListener& listener) { listener.windowRemoved(window); });

	auto firstKeyCandidate = [this]() -> UWindow* {
		for(UWindow* candidate : windowOrder)
			if(candidate->hasWindowFlag(kCanBecomeKey) && !candidate->hasWindowFlag(kClosing))
				return candidate;
		return nullptr;
	};
	if(wasActive)
	{
		if(UWindow* next = firstKeyCandidate(); next && next != activeWindow)
			activateOnRemoval(next);
		if(activeWindow == window)
			activeWindow = nullptr;
	}
	if(wasMain && (mainWindow == window || !mainWindow))
	{
		// The window that goes hears nothing of losing the role.
		storeMainWindow(nullptr);
		if(!closingAll)
		{
			UWindow* next = nullptr;
			for(UWindow* candidate : windowOrder)
				if(mayFollowAsMain(candidate) && !candidate->hasWindowFlag(kClosing))
				{
					next = candidate;
					break;
				}
			if(next)
			{
				IPtr<UWindow> keepNext(next);
				setMainWindow(next);
				if(!activeWindow)
					activateOnRemoval(next);
			}
		}
	}
	// Views of the window that goes lose the focus and the editing without being told: the
	// window may be half destroyed already.
	if(focusView && (focusView == window || isDescendant(focusView, window)))
		focusView = nullptr;
	if(editControl && (editControl == window || isDescendant(editControl, window)))
		editControl = nullptr;
	return true;
}

void UDesktop::forgetWindow(UWindow* window)
{
	if(!window)
		return;
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), window), windowOrder.end());
	updateModalMode(false, window);
	if(activeWindow == window)
		activeWindow = nullptr;
	if(mainWindow == window)
		storeMainWindow(nullptr);
	if(modalBlockedWindow == window)
		modalBlockedWindow = nullptr;
}

bool UDesktop::containsWindow(const UWindow* window) const
{
	return window && std::find(windowOrder.begin(), windowOrder.end(), window) != windowOrder.end();
}

bool UDesktop::moveToFront(UWindow* window)
{
	auto it = std::find(windowOrder.begin(), windowOrder.end(), window);
	if(!window || it == windowOrder.end())
		return false;
	windowOrder.erase(it);
	windowOrder.insert(windowOrder.begin(), window);
	return true;
}

void UDesktop::moveToBack(UWindow* window)
{
	auto it = std::find(windowOrder.begin(), windowOrder.end(), window);
	if(it == windowOrder.end() || it + 1 == windowOrder.end())
		return;
	windowOrder.erase(it);
	windowOrder.push_back(window);
}

// ---- main and active window ----

UWindow* UDesktop::getMainWindow() const
{
	return mainWindowGuard && mainWindowGuard->isAlive() ? mainWindow : nullptr;
}

void UDesktop::storeMainWindow(UWindow* window)
{
	mainWindow = window;
	mainWindowGuard = window ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
	                               Core::WeakAddressRef::add(window->Core::WeakGuard::address()))
	                         : Core::ReferencePtr<Core::WeakAddressRef>();
}

int32 UDesktop::setMainWindow(UWindow* window)
{
	IPtr<UWindow> old(getMainWindow());
	if(window == old.get())
		return ResultOk;
	IPtr<UWindow> next(window);
	tellWindowListeners([&old, window](IDesktopWindowListener& listener) { listener.mainWindowChanged(old, window); });
	if(!window)
	{
		storeMainWindow(nullptr);
		if(old)
			old->resignedMainWindow();
		return ResultFalse;
	}
	if(!containsWindow(window))
		return ResultInvalidArgument;
	if(!window->hasWindowFlag(kCanBecomeMain))
		return ResultFalse;
	storeMainWindow(window);
	if(old)
		old->resignedMainWindow();
	window->becameMainWindow();
	if(getMainWindow() == window)
		if(IPtr<UI::Platform::IWindow> platform = window->getPlatformWindow())
			platform->makeMainWindow();
	return ResultOk;
}

int32 UDesktop::setActiveWindow(UWindow* window)
{
	IPtr<UWindow> old(activeWindow);
	if(window == old.get())
		return ResultOk;
	IPtr<UWindow> next(window);
	if(!window)
	{
		activeWindow = nullptr;
		old->windowDeactivated();
		return ResultFalse;
	}
	if(!containsWindow(window))
		return ResultInvalidArgument;
	if(!window->hasWindowFlag(kCanBecomeKey))
		return ResultFalse;
	// Stored first: what the windows do when they are told sees the new state.
	activeWindow = window;
	if(old)
		old->windowDeactivated();
	window->windowActivated();
	if(activeWindow == window)
		if(IPtr<UI::Platform::IWindow> platform = window->getPlatformWindow())
			platform->makeKeyWindow();
	return ResultOk;
}

void UDesktop::windowActivationChanged(UWindow* window, bool active)
{
	if(!window || window == this || (active && window == activeWindow))
		return;
	IPtr<UWindow> keep(window);
	const bool wasActivating = hasWindowFlag(kActivating);
	setWindowFlag(kActivating, true);
	if(!isFocusChaseBlocked())
	{
		if(active)
			chaseFocus(window);
		else if(getFocusWindow() == window)
			setDesktopFocusView(nullptr);
	}
	if(window->hasWindowFlag(kCanBecomeKey))
	{
		if(active)
		{
			setActiveWindow(window);
			if(window->hasWindowFlag(kCanBecomeMain))
				setMainWindow(window);
			changed(kWindowActivatedMessage);
		}
		else if(window == activeWindow)
			setActiveWindow(nullptr);
	}
	setWindowFlag(kActivating, wasActivating);
}

// ---- messages ----

int32 UDesktop::notify(FMessage* message)
{
	if(!message)
		return 1;
	IPtr<FMessage> keepMessage(message);
	std::vector<IPtr<UWindow>> windows(windowOrder.begin(), windowOrder.end());
	for(IPtr<UWindow>& window : windows)
		if(containsWindow(window))
			window->notify(message);
	return 1;
}

// ---- look-ups ----

UWindow* UDesktop::findWindow(CmObjectFilter& filter) const
{
	// A filter may ask the windows, which may change the list.
	std::vector<IPtr<UWindow>> windows(windowOrder.begin(), windowOrder.end());
	for(IPtr<UWindow>& window : windows)
		if(containsWindow(window) && filter.matches(window))
			return window;
	return nullptr;
}

UWindow* UDesktop::findWindowByController(IController* controller) const
{
	UWindowControllerFilter filter(controller);
	return findWindow(filter);
}

UWindow* UDesktop::findWindowByControllerId(const char8* className) const
{
	UControllerIdFilter filter(className);
	return findWindow(filter);
}

UWindow* UDesktop::findWindowByType(int32 type) const
{
	for(UWindow* window : windowOrder)
		if(window->getWindowType() == type)
			return window;
	return nullptr;
}

UWindow* UDesktop::findWindowByName(const String& name) const
{
	for(UWindow* window : windowOrder)
		if(window->getTitle().compare(name) == 0 && window->getTitle().length() == name.length())
			return window;
	return nullptr;
}

namespace UDesktopWindowsDetail {

// The first window in the desktop's order that both filters accept.
UWindow* findWindowMatchingBoth(const UDesktop& desktop, CmObjectFilter& first, CmObjectFilter& second)
{
	CmMacroFilter filter(CmMacroFilter::kAll);
	filter.add(&first);
	filter.add(&second);
	return desktop.findWindow(filter);
}

} // namespace UDesktopWindowsDetail

UWindow* UDesktop::findWindowByDefaultIdAndModel(const char8* id, CmObject* model) const
{
	UWindowDefaultIdFilter idFilter(id);
	UWindowModelFilter modelFilter(model, "Model");
	return UDesktopWindowsDetail::findWindowMatchingBoth(*this, idFilter, modelFilter);
}

UWindow* UDesktop::findWindowByClassAndModel(const char8* className, CmObject* model) const
{
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(model, "Model");
	return UDesktopWindowsDetail::findWindowMatchingBoth(*this, classFilter, modelFilter);
}

UWindow* UDesktop::findWindowByClassAndModels(const char8* className, CmContainer* models) const
{
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(models, "Models");
	return UDesktopWindowsDetail::findWindowMatchingBoth(*this, classFilter, modelFilter);
}

bool UDesktop::isFirstWindowOfType(const UWindow* window) const
{
	return window && findWindowByType(window->getWindowType()) == window;
}

// ---- collections ----

UDesktop::WindowList UDesktop::collectWindowsIf(const std::function<bool(UWindow*)>& predicate) const
{
	WindowList result;
	if(!predicate)
		return result;
	std::vector<IPtr<UWindow>> windows(windowOrder.begin(), windowOrder.end());
	for(IPtr<UWindow>& window : windows)
		if(containsWindow(window) && predicate(window))
			result.push_back(window);
	return result;
}

UDesktop::WindowList UDesktop::getWindows(CmObjectFilter& filter) const
{
	return collectWindowsIf([&filter](UWindow* window) { return filter.matches(window); });
}

bool UDesktop::collectWindows(CmObjectFilter& filter, CmContainer& target) const
{
	bool added = false;
	for(IPtr<UWindow>& window : getWindows(filter))
		added = target.add(window) || added;
	return added;
}

bool UDesktop::collectWindowsByClass(const char8* className, CmContainer& target) const
{
	UWindowClassFilter filter(className);
	return collectWindows(filter, target);
}

UDesktop::WindowList UDesktop::getWindowsByClass(const char8* className) const
{
	UWindowClassFilter filter(className);
	return getWindows(filter);
}

bool UDesktop::collectWindowsByControllerId(const char8* className, CmContainer& target) const
{
	UControllerIdFilter filter(className);
	return collectWindows(filter, target);
}

UDesktop::WindowList UDesktop::getWindowsByControllerId(const char8* className) const
{
	UControllerIdFilter filter(className);
	return getWindows(filter);
}

bool UDesktop::collectWindowsByClassAndModel(const char8* className, CmObject* model, CmContainer& target) const
{
	if(!model)
		return false;
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(model, "Model");
	CmMacroFilter filter(CmMacroFilter::kAll);
	filter.add(&classFilter);
	filter.add(&modelFilter);
	return collectWindows(filter, target);
}

bool UDesktop::collectWindowsByClassAndModels(const char8* className, CmContainer* models, CmContainer& target) const
{
	if(!models)
		return false;
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(models, "Models");
	CmMacroFilter filter(CmMacroFilter::kAll);
	filter.add(&classFilter);
	filter.add(&modelFilter);
	return collectWindows(filter, target);
}

UDesktop::WindowList UDesktop::getWindowsByClassAndModel(const char8* className, CmObject* model) const
{
	if(!model)
		return {};
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(model, "Model");
	CmMacroFilter filter(CmMacroFilter::kAll);
	filter.add(&classFilter);
	filter.add(&modelFilter);
	return getWindows(filter);
}

UDesktop::WindowList UDesktop::getWindowsByClassAndModels(const char8* className, CmContainer* models) const
{
	if(!models)
		return {};
	UWindowClassFilter classFilter(className);
	UWindowModelFilter modelFilter(models, "Models");
	CmMacroFilter filter(CmMacroFilter::kAll);
	filter.add(&classFilter);
	filter.add(&modelFilter);
	return getWindows(filter);
}

// ---- closing ----

bool UDesktop::closeWindowsIf(const std::function<bool(UWindow*)>& predicate)
{
	if(!predicate)
		return false;
	bool closed = false;
	// Closing changes the list: the walk starts from the front again after every close. Each
	// window is closed once; one that is closing already, or stays listed after its close,
	// counts as gone, so that the walk ends. The tried windows are held so that no new window
	// takes the address of one that went.
	std::vector<IPtr<UWindow>> tried;
	for(;;)
	{
		IPtr<UWindow> found;
		std::vector<IPtr<UWindow>> windows(windowOrder.begin(), windowOrder.end());
		for(IPtr<UWindow>& window : windows)
			if(containsWindow(window) && !containsHeld(tried, window) && !window->hasWindowFlag(kClosing) &&
			   predicate(window))
			{
				found = window;
				break;
			}
		if(!found)
			return closed;
		tried.push_back(found);
		found->closeAndRelease();
		closed = true;
	}
}

bool UDesktop::closeWindows(CmObjectFilter& filter)
{
	return closeWindowsIf([&filter](UWindow* window) { return filter.matches(window); });
}

bool UDesktop::closeAllWindows()
{
	IPtr<UWindow> keep(this);
	setWindowFlag(kClosing, true);
	if(!requestClose())
	{
		setWindowFlag(kClosing, false);
		return false;
	}
	std::vector<IPtr<UWindow>> tried;
	while(!windowOrder.empty())
	{
		IPtr<UWindow> front(windowOrder.front());
		const bool childInView = front->isTypeOf("UChildWindow", false) && front->getParent();
		if(containsHeld(tried, front) || front->hasWindowFlag(kClosing) || childInView)
		{
			// Unlinked only: a window that would not leave must not hold up the quit.
			windowOrder.erase(windowOrder.begin());
			continue;
		}
		tried.push_back(front);
		front->closeAndRelease();
	}
	return true;
}

void UDesktop::doClose()
{
	notifyClosed();
}

} // namespace Quillmark
