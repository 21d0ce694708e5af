// The controller's key dispatch, keyboard hooks, the record of the last press with click
// counting and drag detection, the modifier state and application activation.

#include "gui/app/UController.h"

#include "core/ProcessClock.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/app/UApplication.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"

#include <algorithm>

namespace Quillmark {

namespace UControllerKeysDetail {

bool isModifierKey(const UKeyCode& key)
{
	return key.character == 0 &&
	       (key.virtualKey == UKeyCode::kShiftKey || key.virtualKey == UKeyCode::kCommandKey ||
	        key.virtualKey == UKeyCode::kOptionKey || key.virtualKey == UKeyCode::kSuperKey);
}

// The hooks as they were when the key came; one removed meanwhile is skipped, and each is
// held while it is asked.
template <class Call>
bool offerToHooks(const std::vector<IKeyboardHook*>& live, Call call)
{
	const std::vector<IKeyboardHook*> hooks = live;
	std::vector<IKeyboardHook*> asked;
	for(IKeyboardHook* hook : hooks)
	{
		// A hook listed twice stays listed twice; count what is left of it.
		const auto listed = std::count(live.begin(), live.end(), hook);
		const auto done = std::count(asked.begin(), asked.end(), hook);
		if(done >= listed)
			continue;
		asked.push_back(hook);
		IPtr<IKeyboardHook> keep(hook);
		if(call(*hook))
			return true;
	}
	return false;
}

// The mouse window and the views of it under the mouse, innermost last, for modifier keys.
template <class Call>
bool offerToViewsUnderMouse(Call call)
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = desktop ? desktop->getMouseWindow() : nullptr;
	if(!window)
		return false;
	IPtr<UWindow> keepWindow(window);
	Point where;
	if(!window->getMouseLocation(where))
		return false;
	std::vector<IPtr<UView>> views;
	UDesktop::collectViewsAt(window, {double(where.x), double(where.y)}, false, views);
	for(auto it = views.rbegin(); it != views.rend(); ++it)
		if(call(**it))
			return true;
	return false;
}

// Asked after the windows: the main window's platform part may hold the key itself (0 or 1).
bool platformTookKey(UWindow& main)
{
	IPtr<UI::Platform::IWindow> platform(main.getPlatformWindow());
	if(!platform)
		return false;
	const int32 state = platform->getKeyState();
	return state == 0 || state == 1;
}

} // namespace UControllerKeysDetail

void UController::addKeyboardHook(IKeyboardHook* hook)
{
	if(hook)
		keyboardHooks.insert(keyboardHooks.begin(), hook);
}

void UController::removeKeyboardHook(IKeyboardHook* hook)
{
	auto it = std::find(keyboardHooks.begin(), keyboardHooks.end(), hook);
	if(it != keyboardHooks.end())
		keyboardHooks.erase(it);
}

bool UController::keyDown(const UKeyCode& key)
{
	using namespace UControllerKeysDetail;
	recordedKey = key;
	if(gEventHandler && gEventHandler->onKeyDown(key))
		return true;
	if(offerToHooks(keyboardHooks, [&key](IKeyboardHook& hook) { return hook.onKeyDown(key); }))
		return true;
	if(isModifierKey(key) && offerToViewsUnderMouse([&key](UView& view) { return view.onKeyDown(key); }))
		return true;
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UDesktop> keepDesktop(desktop);
	if(desktop)
	{
		if(IPtr<UView> focus = desktop->getDesktopFocusView(); focus && focus->onKeyDown(key))
			return true;
		if(desktop->handleFocusKey(key))
			return true;
		IPtr<UWindow> active(desktop->getActiveWindow());
		if(active && active.get() != desktop && active->onKeyDown(key))
			return true;
		IPtr<UWindow> main(desktop->getMainWindow());
		if(main && main.get() != desktop)
		{
			if(main != active && main->onKeyDown(key))
				return true;
			if(platformTookKey(*main))
				return true;
		}
	}
	// A modal dialog takes the keys, as the desktop's dialogs do: the application's key commands
	// (Quit among them) wait until it is answered, as they do while a menu, an alert or a chooser
	// of the platform's is up.
	if(isModal())
		return false;
	if(UApplication* application = UApplication::getApplication())
		return application->handleKeyCommand(key);
	return UApplication::runKeyCommand(key);
}

bool UController::keyUp(const UKeyCode& key)
{
	using namespace UControllerKeysDetail;
	recordedKey = UKeyCode();
	if(gEventHandler && gEventHandler->onKeyUp(key))
		return true;
	if(offerToHooks(keyboardHooks, [&key](IKeyboardHook& hook) { return hook.onKeyUp(key); }))
		return true;
	if(isModifierKey(key) && offerToViewsUnderMouse([&key](UView& view) { return view.onKeyUp(key); }))
		return true;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return false;
	IPtr<UDesktop> keepDesktop(desktop);
	if(IPtr<UView> focus = desktop->getDesktopFocusView(); focus && focus->onKeyUp(key))
		return true;
	IPtr<UWindow> active(desktop->getActiveWindow());
	if(active && active.get() != desktop && active->onKeyUp(key))
		return true;
	IPtr<UWindow> main(desktop->getMainWindow());
	return main && main != active && main.get() != desktop && main->onKeyUp(key);
}

bool UController::isDoubleClick()
{
	if(mouseDownClickCount < 0)
	{
		UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
		const int32 answer = handler ? handler->trackClickOrDrag() : 0;
		mouseDownClickCount = int16(answer == 1 ? 2 : 1);
	}
	return mouseDownClickCount == 2;
}

bool UController::detectDrag()
{
	if(dragStarted)
		return true;
	const uint32 pressed = mouseDownButtons;
	const Point origin = getMouseDownPosition();
	// Left and top edges inside, right and bottom outside.
	auto inside = [&origin](const Geometry::Point& where, int32 grow) {
		return where.x >= double(origin.x - grow) && where.x < double(origin.x + grow) &&
		       where.y >= double(origin.y - grow) && where.y < double(origin.y + grow);
	};
	const uint32 now = getMouseButtons();
	if(now == 0 || now != pressed)
		return false;
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler)
		return false;
	Time::IProcessClock* clock = Time::getProcessClock();
	const uint32 start = clock->processMilliseconds();
	while(!quitting)
	{
		Geometry::Point where;
		if(handler->getMousePosition(where))
		{
			bool drag = !inside(where, 20);
			if(!drag && !inside(where, 2))
				// Unsigned: the process clock may wrap while the button is down.
				drag = dragDelay <= 0 || uint32(clock->processMilliseconds() - start) > uint32(dragDelay);
			if(drag)
			{
				dragStarted = true;
				return true;
			}
		}
		processEventOrMessages();
		if(getMouseButtons() != pressed)
			return false;
	}
	return false;
}

uint32 UController::getDoubleClickTime() const
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler ? handler->getDoubleClickTime() : 0;
}

void UController::updateModifiers()
{
	if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
		setModifiers(handler->getModifiers());
}

void UController::setModifierBit(uint32 mask, bool on)
{
	setModifiers(on ? getModifiers() | mask : getModifiers() & ~mask);
}

void UController::applicationActivated(bool active)
{
	if(!application || active == applicationActive)
		return;
	applicationActive = active;
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UDesktop> keepDesktop(desktop);
	if(!active)
	{
		setModifiers(0);
		if(!recordedKey.isEmpty())
			keyUp(UKeyCode(recordedKey));
		IPtr<UWindow> window(desktop ? desktop->getMouseWindow() : nullptr);
		if(getMouseButtons() != 0 && window)
		{
			Point where;
			window->getMouseLocation(where);
			window->dispatchMouse(UWindow::kMouseUp, {double(where.x), double(where.y)}, 0, 0, 0,
			                      int64(Time::getSystemMilliseconds()));
		}
	}
	if(UApplication* app = UApplication::getApplication())
		app->activate(active);
	if(desktop)
		desktop->applicationActivated(active);
}

} // namespace Quillmark
