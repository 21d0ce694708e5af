/*
 * Keeps the process's single desktop reachable and tracks which views have the mouse, want mouse
 * information or want idle calls. These records hold no references, so a view that goes must pass
 * through forgetView, which removes it from them. Calls into views and handlers can change the
 * same records, so the code holds a temporary reference during such a call and checks the state
 * again afterwards.
 */
#include "gui/app/UDesktop.h"

#include "gui/window/WindowsMenu.h"

#include "base/FMessage.h"
#include "base/Timer.h"
#include "gui/app/UController.h"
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

} // namespace UDesktopDetail

UDesktop::UDesktop()
{
	updateBounds();
	// Published before the listener and the menu are set up, so getInstance already answers while
	// they are made.
	UDesktopDetail::instance() = this;
	installPlatformModalListener();
	windowsMenu = new WindowsMenu;
	addWindowListener(windowsMenu);
}

UMenu* UDesktop::getWindowsMenu(UWindow* topWindow)
{
	return windowsMenu ? windowsMenu->getMenu(topWindow) : nullptr;
}

int32 UDesktop::notifyWindowsMenu(FMessage* message)
{
	return windowsMenu ? windowsMenu->notify(message) : -1;
}

UDesktop::~UDesktop()
{
	removePlatformModalListener();
	if(WindowsMenu* menu = windowsMenu)
	{
		// The member is cleared before the menu is released, so calls that come in meanwhile find
		// no menu. The listener goes first, as the list does not hold it.
		windowsMenu = nullptr;
		removeWindowListener(menu);
		menu->release();
	}
	// Nothing may reach (and hold) the desktop while it goes.
	if(UDesktopDetail::instance() == this)
	{
		UDesktopDetail::instance() = nullptr;
		UController::instance().forgetHeldKey();
	}
	// The list holds no references: windows still listed are closed, which gives up the
	// reference an open window holds on itself.
	setWindowFlag(kClosing, true);
	windowListeners.clear();
	modalModeListeners.clear();
	// The copy holds a reference to each window until all are closed, and the lists are emptied
	// first, so closing one window cannot disturb the loop over the others.
	std::vector<IPtr<UWindow>> listed(windowOrder.begin(), windowOrder.end());
	windowOrder.clear();
	modalStack.clear();
	for(IPtr<UWindow>& window : listed)
		window->closeAndRelease();
	destroyModuleInterfaces();
}

UDesktop* UDesktop::getInstance()
{
	return UDesktopDetail::instance();
}

UWindow* UDesktop::getFocusWindow() const
{
	return focusView ? focusView->getWindow() : nullptr;
}

void UDesktop::setMouseWindow(UWindow* window)
{
	// The desktop itself counts as no mouse window.
	if(window == this)
		window = nullptr;
	if(window != getMouseWindow())
		mouseWindow = window;
}

// The new view is stored before the old one is told, so a nested call starts from the new state.
// If A's exit handler sets C during a change from A to B, C is entered in the nested call and B is
// not entered afterwards.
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
	// The handler is not held by the desktop, so this keeps it alive if it is dropped while it
	// answers.
	IPtr<CmObject> keep(focusHandler);
	IPtr<FMessage> message = owned(new FMessage(name));
	return focusHandler->notify(message);
}

void UDesktop::forgetView(UView* view)
{
	// Without notification: the view may be on its way out.
	if(mouseView.address() == view)
		mouseView = nullptr;
	if(mouseWindow.address() == view)
		mouseWindow = nullptr;
	forgetFocusView(view);
	if(activeWindow == view)
		activeWindow = nullptr;
	if(mainWindow == view)
		storeMainWindow(nullptr);
	forgetCursorOwner(view);
	registerMouseInfo(view, false);
	registerIdleView(view, false);
	windowOrder.erase(std::remove(windowOrder.begin(), windowOrder.end(), view), windowOrder.end());
}

// Adding twice leaves one entry, so one removal is enough; removing an unlisted view does nothing.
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
	// Works on a copy because onIdle may register or remove views. Each pointer is looked up in
	// the live list before it is used, since a removed view may be gone. If A removes B from A, B,
	// C, only A and C are called; a view added meanwhile waits for the next turn.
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
